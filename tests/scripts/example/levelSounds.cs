// The level's sounds with a sound device (OpenAL Soft's null back end): each
// plays on the game's effects channel (silenced with it, not with the music
// channel); a missing sound file is named once when the scripts load and
// plays nothing after.
exec("gameFiles.cs");
$Channel::music = 2;
$Sound::open = OpenALInitDriver();
echo("sound device: " @ $Sound::open);
exec("level/effects.cs");

function playsWith(%name, %effectsVolume, %musicVolume)
{
   alxSetChannelVolume($Channel::effects, %effectsVolume);
   alxSetChannelVolume($Channel::music, %musicVolume);
   return alxIsPlaying(levelPlaySound(%name));
}
for (%i = 0; %i < 3; %i++)
{
   %name = getWord("shot boom hit", %i);
   echo(%name @ ": plays " @ playsWith(%name, 1, 1) @ ", with the effects channel off " @ playsWith(%name, 0, 1) @
        ", with the music off " @ playsWith(%name, 1, 0));
}
echo("hit again: " @ levelPlaySound("hit"));
quit();
