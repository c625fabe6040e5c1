// Shared by noDevice and noLibrary: every Audio function once the driver failed
// to start answers its neutral value.
datablock AudioDescription(Once) { volume = 1.0; };
datablock AudioDescription(Loop) { volume = 1.0; isLooping = true; };
datablock AudioDescription(Stream) { volume = 1.0; isStreaming = true; };
datablock AudioProfile(Tone) { filename = "snd/tone.wav"; description = Once; };
datablock AudioProfile(LoopTone) { filename = "snd/tone.wav"; description = Loop; };
echo("init: " @ OpenALInitDriver());
echo("create: " @ alxCreateSource(Tone) SPC alxCreateSource(LoopTone, 1, 2, 3) SPC
     alxCreateSource(Stream, "snd/tone.wav"));
echo("play: " @ alxPlay(Tone) SPC alxPlay(LoopTone, "1 2 3") SPC alxPlay(5) SPC alxIsPlaying(5));
echo("wave length: " @ alxGetWaveLen("snd/tone.wav"));
echo("vendor: [" @ alGetString("AL_VENDOR") @ "]");
alxSourcef(5, "AL_GAIN", 0.5);
alxSource3f(5, "AL_POSITION", "1 2 3");
alxSourcei(5, "AL_LOOPING", 1);
echo("source: " @ alxGetSourcef(5, "AL_GAIN") SPC alxGetSource3f(5, "AL_POSITION") SPC
     alxGetSourcei(5, "AL_LOOPING"));
alxListenerf("AL_GAIN_LINEAR", 0.5);
alListener3f("AL_POSITION", "1 2 3");
echo("listener: " @ alxGetListenerf("AL_GAIN") SPC alGetListener3f("AL_POSITION"));
echo("channel: " @ alxSetChannelVolume(1, 0.5) SPC alxGetChannelVolume(1));
echo("stream: " @ alxGetStreamPosition(5) SPC alxGetStreamDuration(5));
alxStop(5);
alxStopAll();
OpenALShutdownDriver();
OpenALRegisterExtensions();
quit();
