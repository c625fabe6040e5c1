// Sound files that don't play, buffered and streamed: each attempt prints one
// error naming the file and the reason, and gives handle 0; good sounds play on.
datablock AudioDescription(Once) { volume = 1.0; };
datablock AudioDescription(Stream) { volume = 1.0; isStreaming = true; };
datablock AudioProfile(Notes) { filename = "snd/notes.wav"; description = Once; };
datablock AudioProfile(Missing) { filename = "snd/missing.wav"; description = Once; };
datablock AudioProfile(Short) { filename = "snd/short.ogg"; description = Once; };
datablock AudioProfile(NotesStream) { filename = "snd/notes.wav"; description = Stream; };
datablock AudioProfile(MissingStream) { filename = "snd/missing.ogg"; description = Stream; };
datablock AudioProfile(Tone) { filename = "snd/tone.wav"; description = Once; };

echo("init: " @ OpenALInitDriver());
%profiles = "Notes Missing Short NotesStream MissingStream";
for (%i = 0; %i < getWordCount(%profiles); %i++)
   echo(getWord(%profiles, %i) @ ": " @ alxPlay(getWord(%profiles, %i)));
echo("Notes again: " @ alxPlay(Notes));
echo("wave length: " @ alxGetWaveLen("snd/short.ogg"));
echo("good: " @ (alxPlay(Tone) > 0) SPC alxGetWaveLen("snd/tone.wav"));
quit();
