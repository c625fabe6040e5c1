// Two sources (OpenAL Soft's "sources = 2"): two looping sounds of 0.5 hold
// both; a one-shot of 0.4 is refused, one of 0.6 (a second long) takes the
// first looping sound's source, which plays again once the one-shot is over.
datablock AudioDescription(Loop) { volume = 0.5; isLooping = true; };
datablock AudioDescription(Quieter) { volume = 0.4; };
datablock AudioDescription(Louder) { volume = 0.6; };
datablock AudioProfile(LoopTone) { filename = "snd/tone.wav"; description = Loop; };
datablock AudioProfile(QuieterTone) { filename = "snd/tone.wav"; description = Quieter; };
datablock AudioProfile(LouderTone) { filename = "snd/tone.wav"; description = Louder; };

echo("init: " @ OpenALInitDriver());
$first = alxPlay(LoopTone);
$second = alxPlay(LoopTone);
echo("looping: " @ alxIsPlaying($first) SPC alxIsPlaying($second));
echo("0.4: " @ alxPlay(QuieterTone));
$oneShot = alxPlay(LouderTone);
echo("0.6: " @ (alxIsPlaying($oneShot) SPC alxIsPlaying($first) SPC alxIsPlaying($second)));

function duringOneShot()
{
   echo("during: " @ alxIsPlaying($oneShot) SPC alxIsPlaying($first) SPC alxIsPlaying($second));
}

function afterOneShot()
{
   echo("after: " @ alxIsPlaying($oneShot) SPC alxIsPlaying($first) SPC alxIsPlaying($second));
   quit();
}

schedule(500, 0, "duringOneShot");
schedule(2500, 0, "afterOneShot");
