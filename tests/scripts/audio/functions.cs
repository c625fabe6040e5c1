// The Audio functions on OpenAL Soft's null device: nothing before the
// driver starts, thresholds, handle forms, gains, channels, 3-D distance,
// parameter names, argument counts, wave lengths and streams.
datablock AudioDescription(Once) { volume = 1.0; };
datablock AudioDescription(Faint) { volume = 0.025; };
datablock AudioDescription(Barely) { volume = 0.0501; };
datablock AudioDescription(Loop) { volume = 0.5; isLooping = true; };
datablock AudioDescription(Stream) { volume = 1.0; isStreaming = true; };
datablock AudioDescription(Placed) { volume = 1.0; is3D = true; referenceDistance = 1; maxDistance = 100; };
datablock AudioProfile(Tone) { filename = "snd/tone.wav"; description = Once; };
datablock AudioProfile(FaintTone) { filename = "snd/tone.wav"; description = Faint; };
datablock AudioProfile(BarelyTone) { filename = "snd/tone.wav"; description = Barely; };
datablock AudioProfile(LoopTone) { filename = "snd/tone.wav"; description = Loop; };
datablock AudioProfile(PlacedTone) { filename = "snd/tone.wav"; description = Placed; };
datablock AudioProfile(Music) { filename = "snd/MUSIC.OGG"; description = Stream; };
datablock AudioProfile(WavMusic) { filename = "snd/music.wav"; description = Stream; };
datablock AudioProfile(BadMusic) { filename = "snd/bad.ogg"; description = Stream; };

echo("before: " @ alxGetWaveLen("snd/tone.wav") SPC alxCreateSource(Tone) SPC alxPlay(Tone) SPC
     alxCreateSource(Once, "snd/tone.wav") SPC alxIsPlaying(1) SPC alxGetStreamPosition(1));
echo("init: " @ OpenALInitDriver());
echo("vendor: " @ (alGetString("AL_VENDOR") !$= ""));
alGetString("AL_NOTHING");

echo("-- thresholds");
echo("0.025: " @ alxPlay(FaintTone));
echo("0.0501: " @ (alxPlay(BarelyTone) > 0));

echo("-- handles");
%h = alxCreateSource(Tone);
echo("created: " @ alxIsPlaying(%h) SPC (alxPlay(%h) $= %h) SPC alxIsPlaying(%h));
%l = alxPlay(LoopTone);
echo("looping: " @ (%l < 0) SPC alxIsPlaying(%l) SPC (alxPlay(%l) $= %l));
%s = alxPlay(Music);
echo("streaming: " @ (%s >= 1073741824) SPC alxIsPlaying(%s));
echo("profile id as a handle: " @ alxPlay(Tone.getId()));
alxStop(%l);
echo("stopped: " @ alxIsPlaying(%l) SPC alxPlay(%l));

echo("-- gains");
%g = alxPlay(Tone);
alxSourcef(%g, "AL_GAIN", 0.5);
echo("0.5: " @ alxGetSourcef(%g, "AL_GAIN") SPC alxGetSourcef(%g, "AL_GAIN_LINEAR"));
alxSourcef(%g, "al_gain", 0.45);
echo("0.45: " @ alxGetSourcef(%g, "AL_GAIN") SPC alxGetSourcef(%g, "AL_GAIN_LINEAR"));
alxListenerf("AL_GAIN_LINEAR", 0.5);
echo("listener: " @ alxGetListenerf("AL_GAIN") SPC alxGetListenerf("AL_GAIN_LINEAR"));
alxListenerf("AL_GAIN_LINEAR", 1);

echo("-- channels");
echo(alxSetChannelVolume(3, 1.5) SPC alxGetChannelVolume(3));
echo(alxSetChannelVolume(32, 1));
echo(alxGetChannelVolume(-1));
echo(alxSetChannelVolume(0, 0) SPC alxPlay(Tone));
alxSetChannelVolume(0, 1);

echo("-- distance");
echo("96: " @ alxPlay(PlacedTone, "96 0 0"));
echo("94: " @ (alxPlay(PlacedTone, "94 0 0") > 0));
echo("100: " @ alxPlay(PlacedTone, 100, 0, 0));
%p = alxPlay(PlacedTone, "1 2");
echo("1 2: " @ alxGetSource3f(%p, "AL_POSITION"));
%c = alxCreateSource(PlacedTone, 5);
echo("missing coordinates: " @ alxGetSource3f(%c, "AL_POSITION"));
alxSource3f(%p, "AL_POSITION", "4 5");
echo("short text: " @ alxGetSource3f(%p, "AL_POSITION"));
alxSource3f(%p, "AL_POSITION", 7, 8, 9);
echo("three numbers: " @ alxGetSource3f(%p, "AL_POSITION"));
alListener3f("AL_POSITION", "1 1 1");
echo("listener: " @ alGetListener3f("AL_POSITION"));
alListener3f("AL_POSITION", 0, 0, 0);

echo("-- names and counts");
alxSourcef(%p, "AL_POSITION", 1);
alxSource3f(%p, "AL_POSITION", 1, 2);
alxSourcei(%p, "AL_GAIN", 1);
echo(alxGetSourcef(%p, "AL_LOOPING"));
echo(alxGetSource3f(%p, "AL_GAIN"));
echo(alxGetSourcei(%p, "AL_PITCH"));
alxListenerf("AL_PITCH", 1);
alListener3f("AL_ORIENTATION", "0 0 1");
alListener3f("AL_POSITION", 1, 2);
echo(alxGetListenerf("AL_POSITION"));
echo(alGetListener3f("AL_ORIENTATION"));
echo(alGetListeneri("AL_GAIN"));
echo("unknown handle: " @ alxGetSourcef(12345, "AL_PITCH") SPC alxGetSource3f(12345, "AL_POSITION"));
echo(alxCreateSource(NoSuchProfile));
echo(alxPlay(NoSuchProfile));
alxPlay();

echo("-- wave lengths");
echo(alxGetWaveLen("snd/tone.wav") SPC alxGetWaveLen("snd/half.wav") SPC alxGetWaveLen("snd/only.wav") SPC
     alxGetWaveLen("snd/none.wav"));

echo("-- streams");
echo("vorbis: " @ alxGetStreamPosition(%s) SPC alxGetStreamDuration(%s));
%w = alxPlay(WavMusic);
echo("wav: " @ alxGetStreamPosition(%w) SPC alxGetStreamDuration(%w));
echo("not a stream: " @ alxGetStreamPosition(%g) SPC alxGetStreamDuration(0));
echo("bad: " @ alxPlay(BadMusic));
echo("upper case: " @ (alxCreateSource(Stream, "snd/MUSIC.OGG") > 0));

alxStopAll();
echo("after stopping all: " @ alxIsPlaying(%s) SPC alxIsPlaying(%w));
OpenALShutdownDriver();
echo("shut down: " @ alxPlay(Tone) SPC alxGetWaveLen("snd/tone.wav"));
quit();
