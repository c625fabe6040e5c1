// The script functions of group "Audio": starting and stopping OpenAL, making,
// playing and stopping sounds, source and listener parameters by their
// "AL_..." names, channel volumes and stream times. Without an audio layer
// or a sound device every function answers its neutral value.
#include "audio/audioBuffer.h"
#include "audio/audioDescription.h"
#include "audio/audioLayer.h"
#include "audio/audioProfile.h"
#include "console/console.h"
#include "console/scriptBinding.h"
#include "math/matrix4.h"
#include "math/scriptMath.h"
#include "platform/platformString.h"

namespace
{
// Flags fall into groups: whose parameter it is (source, listener or context), whether scripts may
// read or set it, and the form of its value. A parameter may belong to several owners, as AL_GAIN
// does to source and listener, while a calling function asks for one flag from each group it cares
// about. The context parameters carry no value form, because they are texts.
enum ParameterFlags : U32
{
   SourceParameter = 0x01,
   ListenerParameter = 0x02,
   ContextParameter = 0x04,
   Gettable = 0x10,
   Settable = 0x20,
   IntegerValue = 0x40,
   FloatValue = 0x80,
   ThreeFloats = 0x100,
   // The listener's orientation in OpenAL is a forward and an up vector, three numbers each, so it
   // can't pass for a ThreeFloats parameter.
   SixFloats = 0x200,
};

// One row of the table: the name a script writes, the OpenAL number passed on for it, and the
// flags that decide which script functions accept it.
struct ParameterName
{
   const char* name;
   ALenum value;
   U32 flags;
};

// A script function takes a name only if its row has all the flags that function asks for, so
// changing a row's flags changes which functions accept it. The layer receives the number as it
// stands here and has to know it too.
const ParameterName parameterNames[] = {
   {"AL_GAIN", AL_GAIN, SourceParameter | ListenerParameter | Gettable | Settable | FloatValue},
   {"AL_GAIN_LINEAR", AL_GAIN_LINEAR, SourceParameter | ListenerParameter | Gettable | Settable | FloatValue},
   {"AL_PITCH", AL_PITCH, SourceParameter | Gettable | Settable | FloatValue},
   {"AL_REFERENCE_DISTANCE", AL_REFERENCE_DISTANCE, SourceParameter | Gettable | Settable | FloatValue},
   {"AL_MAX_DISTANCE", AL_MAX_DISTANCE, SourceParameter | Gettable | Settable | FloatValue},
   {"AL_CONE_OUTER_GAIN", AL_CONE_OUTER_GAIN, SourceParameter | Gettable | Settable | FloatValue},
   {"AL_POSITION", AL_POSITION, SourceParameter | ListenerParameter | Gettable | Settable | ThreeFloats},
   {"AL_DIRECTION", AL_DIRECTION, SourceParameter | Gettable | Settable | ThreeFloats},
   {"AL_VELOCITY", AL_VELOCITY, SourceParameter | ListenerParameter | Gettable | Settable | ThreeFloats},
   {"AL_ORIENTATION", AL_ORIENTATION, ListenerParameter | Settable | SixFloats},
   {"AL_CONE_INNER_ANGLE", AL_CONE_INNER_ANGLE, SourceParameter | Gettable | Settable | IntegerValue},
   {"AL_CONE_OUTER_ANGLE", AL_CONE_OUTER_ANGLE, SourceParameter | Gettable | Settable | IntegerValue},
   {"AL_LOOPING", AL_LOOPING, SourceParameter | Gettable | Settable | IntegerValue},
   {"AL_VENDOR", AL_VENDOR, ContextParameter | Gettable},
   {"AL_VERSION", AL_VERSION, ContextParameter | Gettable},
   {"AL_RENDERER", AL_RENDERER, ContextParameter | Gettable},
   {"AL_EXTENSIONS", AL_EXTENSIONS, ContextParameter | Gettable},
};

// The parameter's value when the name is in the table with every flag asked
// for; otherwise the script function named first reports the name and this
// gives false.
bool parameterArgument(const char* function, const char* name, U32 flags, ALenum& value)
{
   // The value is written only on a match. A caller that gets false has to return its neutral
   // result and not use the parameter.
   for (const ParameterName& entry : parameterNames)
   {
      // All requested bits must be present, not just one. AL_GAIN has 0xB3; alxSourcef asks for
      // 0xA1 and gets it, but alxSourcei asks for 0x61, of which only 0x21 is there, so the name
      // is refused. Letter case doesn't matter.
      if (compareStringNoCase(entry.name, name) == 0 && (entry.flags & flags) == flags)
      {
         value = entry.value;
         return true;
      }
   }
   // A known name used with the wrong function ends here as well, with the same message as an
   // unknown one.
   Con::printError("%s: invalid enum name '%s'", function, name);
   return false;
}

// Scripts hold handles as signed numbers, and the looping bit is the sign bit. A looping handle
// 0x80000005 is -2147483643 in a script, and the cast brings back the same 32 bits. Handles
// therefore must not be tested with "greater than 0", only against 0.
U32 handleArgument(const ScriptArgs& args, S32 index)
{
   return U32(args.getInt(index));
}

// Three numbers from one "x y z" text (3 arguments in all) or from three
// arguments; missing numbers are 0.
Point3F vectorArguments(const ScriptArgs& args, S32 first)
{
   // True when the argument at first is the last one given. alxSource3f passes 2, so three
   // arguments mean the text form and five mean separate numbers; alListener3f passes 1, so there
   // it is two and four.
   if (args.count() == first + 1)
      return parseVector(args.text(first));
   return Point3F(args.getFloat(first), args.getFloat(first + 1), args.getFloat(first + 2));
}

// Sets the position alone and leaves the rest as the default constructor made it. A script gives a
// sound its direction separately, through alxSource3f with AL_DIRECTION.
Matrix4F placedAt(const Point3F& position)
{
   Matrix4F transform;
   transform.setPosition(position);
   return transform;
}

// The text is built in space reserved from the console, since a local array would be gone on
// return. Each number is padded to seven characters with three decimals: (1, 2.5, -10) becomes "
// 1.000   2.500 -10.000", leading blanks included.
const char* vectorResult(const Point3F& value)
{
   char* result = Con::reserveResultText(64);
   formatString(result, 64, "%7.3f %7.3f %7.3f", value.x, value.y, value.z);
   return result;
}

// Stays set when the driver is shut down, so starting it again doesn't register the resource types
// a second time.
bool gExtensionsRegistered = false;
} // namespace

// The two numbers in each SCRIPT_FUNCTION are the least and the greatest argument count with the
// function's own name counted in, whereas args leaves the name out. The 2, 5 of alxPlay thus means
// one to four arguments, with args.text(0) as the first.
SCRIPT_GROUP_BEGIN(Audio, "Functions dealing with the OpenAL audio layer.\n\n"
                          "See the OpenAL documentation (openal.org) for what the parameters mean.");

SCRIPT_FUNCTION(OpenALInitDriver, bool, 1, 1, "() Starts OpenAL on the default sound device.")
{
   AudioLayer* layer = audioLayer();
   if (!layer || !layer->initAudio())
      return false;
   // Reached only after a successful start, so a failed attempt leaves the registration to a later
   // one.
   if (!gExtensionsRegistered)
   {
      registerAudioResourceTypes();
      gExtensionsRegistered = true;
   }
   return true;
}

SCRIPT_FUNCTION(OpenALShutdownDriver, void, 1, 1, "() Stops every sound and closes the sound device.")
{
   if (AudioLayer* layer = audioLayer())
      layer->shutdownAudio();
}

// The resource types are registered by OpenALInitDriver, so scripts that call this function lose
// nothing by its being empty.
SCRIPT_FUNCTION(OpenALRegisterExtensions, void, 1, 1, "() Does nothing.")
{
}

SCRIPT_FUNCTION(alGetString, const char*, 2, 2, "(string name) A text of the OpenAL library (\"AL_VENDOR\" ...).")
{
   ALenum value = 0;
   if (!parameterArgument("alGetString", args.text(0), ContextParameter | Gettable, value))
      return "";
   // The text belongs to the OpenAL library, so the script receives a copy; null, which OpenAL
   // gives on an error, becomes an empty text.
   const ALchar* text = OpenAL::api().alGetString(value);
   return text ? Con::copyResultText(text) : "";
}

SCRIPT_FUNCTION(alxGetWaveLen, S32, 2, 2, "(string file) The sound file's play length in milliseconds.")
{
   AudioLayer* layer = audioLayer();
   // The length is read from an OpenAL buffer, which needs a current context, so without one the
   // file isn't even looked up.
   if (!layer || !layer->hasContext())
      return 0;
   ResourceRef buffer = AudioBuffer::find(args.text(0));
   AudioBuffer* audioBuffer = buffer.as<AudioBuffer>();
   // A file that isn't found and one that yields no OpenAL buffer both end as 0, which is also the
   // answer to the script.
   const U32 alBuffer = audioBuffer ? audioBuffer->getALBuffer() : 0;
   return alBuffer ? S32(layer->bufferLengthMs(alBuffer)) : 0;
}

SCRIPT_FUNCTION(alxCreateSource, S32, 2, 6,
                "(profile, [x, y, z]) or (description, file, [x, y, z]) Makes a sound ready to play; "
                "returns its handle.")
{
   AudioLayer* layer = audioLayer();
   // The first argument decides the form: a profile is tried before a description. The layer is
   // checked only after an object is found, so a wrong name is reported even without a layer,
   // while a right one then quietly gives 0.
   if (AudioProfile* profile = args.findObject<AudioProfile>(0))
   {
      if (!layer)
         return 0;
      const Matrix4F transform = placedAt(Point3F(args.getFloat(1), args.getFloat(2), args.getFloat(3)));
      // Null tells the layer that no position was given, which differs from a position of 0 0 0.
      // The transform is built either way but passed only when there are arguments after the
      // profile.
      return S32(layer->createSoundFromProfile(profile, args.count() > 1 ? &transform : nullptr));
   }
   if (AudioDescription* description = args.findObject<AudioDescription>(0))
   {
      if (!layer)
         return 0;
      const Matrix4F transform = placedAt(Point3F(args.getFloat(2), args.getFloat(3), args.getFloat(4)));
      // The file name takes argument 1, so coordinates start at 2 here. A description on its own
      // brings no sample environment, hence the last null.
      return S32(layer->createSoundFromDescription(description, args.text(1), args.count() > 2 ? &transform : nullptr,
                                                   nullptr));
   }
   Con::printNormal("Unable to locate audio profile/description '%s'", args.text(0));
   return 0;
}

SCRIPT_FUNCTION(alxSourcef, void, 4, 4, "(handle, name, value) Sets a number of the sound's source.")
{
   ALenum parameter = 0;
   // The name is checked before the layer, so a misspelt parameter is reported even when there is
   // no sound.
   if (!parameterArgument("cAudio_alxSourcef", args.text(1), SourceParameter | Settable | FloatValue, parameter))
      return;
   if (AudioLayer* layer = audioLayer())
      layer->setSourceFloat(handleArgument(args, 0), parameter, args.getFloat(2));
}

SCRIPT_FUNCTION(alxSource3f, void, 4, 6, "(handle, name, \"x y z\") or (handle, name, x, y, z) Sets a vector of "
                                         "the sound's source.")
{
   ALenum parameter = 0;
   if (!parameterArgument("cAudio_alxSource3f", args.text(1), SourceParameter | Settable | ThreeFloats, parameter))
      return;
   // Handle, name and two numbers: neither one text nor a full vector. Without this test
   // vectorArguments would take the missing z as 0.
   if (args.count() == 4)
   {
      Con::printError("cAudio_alxSource3f: wrong number of args");
      return;
   }
   if (AudioLayer* layer = audioLayer())
      layer->setSourceVector(handleArgument(args, 0), parameter, vectorArguments(args, 2));
}

SCRIPT_FUNCTION(alxSourcei, void, 4, 4, "(handle, name, value) Sets a whole number of the sound's source.")
{
   ALenum parameter = 0;
   if (!parameterArgument("cAudio_alxSourcei", args.text(1), SourceParameter | Settable | IntegerValue, parameter))
      return;
   if (AudioLayer* layer = audioLayer())
      layer->setSourceInt(handleArgument(args, 0), parameter, args.getInt(2));
}

SCRIPT_FUNCTION(alxGetSourcef, F32, 3, 3, "(handle, name) A number of the sound's source.")
{
   ALenum parameter = 0;
   if (!parameterArgument("cAudio_alxGetSourcef", args.text(1), SourceParameter | Gettable | FloatValue, parameter))
      return 0.0f;
   // The layer leaves its output alone for an unknown handle or a parameter it doesn't keep, so
   // this starting value is what the script gets then. The vector and integer getters rely on the
   // same rule.
   F32 value = 0.0f;
   if (AudioLayer* layer = audioLayer())
      layer->getSourceFloat(handleArgument(args, 0), parameter, value);
   return value;
}

SCRIPT_FUNCTION(alxGetSource3f, const char*, 3, 3, "(handle, name) A vector of the sound's source, \"x y z\".")
{
   ALenum parameter = 0;
   if (!parameterArgument("cAudio_alxGetSource3f", args.text(1), SourceParameter | Gettable | ThreeFloats, parameter))
      return "0 0 0";
   Point3F value(0, 0, 0);
   if (AudioLayer* layer = audioLayer())
      layer->getSourceVector(handleArgument(args, 0), parameter, value);
   return vectorResult(value);
}

SCRIPT_FUNCTION(alxGetSourcei, S32, 3, 3, "(handle, name) A whole number of the sound's source.")
{
   ALenum parameter = 0;
   if (!parameterArgument("cAudio_alxGetSourcei", args.text(1), SourceParameter | Gettable | IntegerValue, parameter))
      return 0;
   S32 value = 0;
   if (AudioLayer* layer = audioLayer())
      layer->getSourceInt(handleArgument(args, 0), parameter, value);
   return value;
}

SCRIPT_FUNCTION(alxPlay, S32, 2, 5, "(handle) or (profile, [\"x y z\"]) or (profile, x, y, z) Plays a sound; "
                                    "returns its handle.")
{
   AudioLayer* layer = audioLayer();
   // A lone argument that reads as a nonzero number is a handle, usually one from alxCreateSource.
   // One that reads as 0 goes on to the profile lookup.
   if (args.count() == 1 && args.getInt(0) != 0)
      return layer ? S32(layer->playSoundHandle(handleArgument(args, 0))) : 0;
   AudioProfile* profile = args.findObject<AudioProfile>(0);
   if (!profile)
   {
      Con::printNormal("Unable to locate audio profile '%s'", args.text(0));
      return 0;
   }
   // A profile given alone plays at the origin. Unlike alxCreateSource, this function passes a
   // transform in every case.
   Point3F position(0, 0, 0);
   if (args.count() == 2)
      position = parseVector(args.text(1));
   else if (args.count() == 4)
      position = vectorArguments(args, 1);
   const Matrix4F transform = placedAt(position);
   return layer ? S32(layer->playProfile(profile, &transform)) : 0;
}

SCRIPT_FUNCTION(alxStop, void, 2, 2, "(handle) Stops the sound and forgets it.")
{
   const U32 handle = handleArgument(args, 0);
   AudioLayer* layer = audioLayer();
   // 0 is what the creating and playing functions return on failure, so a script may pass their
   // result on here without testing it.
   if (layer && handle != 0)
      layer->stopSound(handle);
}

SCRIPT_FUNCTION(alxStopAll, void, 1, 1, "() Stops every sound.")
{
   if (AudioLayer* layer = audioLayer())
      layer->stopAllSounds();
}

SCRIPT_FUNCTION(alxIsPlaying, bool, 2, 5, "(handle) Whether the sound plays now.")
{
   const U32 handle = handleArgument(args, 0);
   AudioLayer* layer = audioLayer();
   return layer && handle != 0 && layer->isSoundPlaying(handle);
}

SCRIPT_FUNCTION(alxListenerf, void, 3, 3, "(name, value) Sets a number of the listener.")
{
   ALenum parameter = 0;
   if (!parameterArgument("alxListenerf", args.text(0), ListenerParameter | Settable | FloatValue, parameter))
      return;
   if (AudioLayer* layer = audioLayer())
      layer->setListenerFloat(parameter, args.getFloat(1));
}

SCRIPT_FUNCTION(alListener3f, void, 3, 5, "(name, \"x y z\") or (name, x, y, z) Sets a vector of the listener.")
{
   ALenum parameter = 0;
   if (!parameterArgument("alListener3f", args.text(0), ListenerParameter | Settable | ThreeFloats, parameter))
      return;
   if (args.count() == 3)
   {
      Con::printError("alListener3f: wrong number of arguments");
      return;
   }
   const Point3F value = vectorArguments(args, 1);
   // Goes straight to OpenAL, not through the layer as alxListenerf does, and so acts on whichever
   // context is current.
   OpenAL::api().alListener3f(parameter, value.x, value.y, value.z);
}

SCRIPT_FUNCTION(alxGetListenerf, F32, 2, 2, "(name) A number of the listener.")
{
   ALenum parameter = 0;
   if (!parameterArgument("alxGetListenerf", args.text(0), ListenerParameter | Gettable | FloatValue, parameter))
      return 0.0f;
   F32 value = 0.0f;
   if (AudioLayer* layer = audioLayer())
      layer->getListenerFloat(parameter, value);
   return value;
}

SCRIPT_FUNCTION(alGetListener3f, const char*, 2, 2, "(name) A vector of the listener, \"x y z\".")
{
   ALenum parameter = 0;
   if (!parameterArgument("alGetListener3f", args.text(0), ListenerParameter | Gettable | ThreeFloats, parameter))
      return "0 0 0";
   // Zeroed first, so the script reads zeros if OpenAL writes nothing, as on an error.
   Point3F value(0, 0, 0);
   OpenAL::api().alGetListener3f(parameter, &value.x, &value.y, &value.z);
   return vectorResult(value);
}

SCRIPT_FUNCTION(alGetListeneri, S32, 2, 2, "(name) A whole number of the listener.")
{
   ALenum parameter = 0;
   if (!parameterArgument("alGetListeneri", args.text(0), ListenerParameter | Gettable | IntegerValue, parameter))
      return 0;
   ALint value = 0;
   OpenAL::api().alGetListeneri(parameter, &value);
   return value;
}

SCRIPT_FUNCTION(alxGetChannelVolume, F32, 2, 2, "(channel) The volume of the channel, 0..1.")
{
   // The unsigned cast lets one comparison catch both ends: -1 turns into 4294967295 and fails
   // like 32 does. The layer indexes its volume array without a check of its own, so this test has
   // to come first. The message casts back and shows -1.
   const U32 channel = U32(args.getInt(0));
   if (channel >= AudioChannelCount)
   {
      Con::printError("alxGetChannelVolume: invalid channel '%d'", S32(channel));
      return 0.0f;
   }
   AudioLayer* layer = audioLayer();
   return layer ? layer->channelVolume(channel) : 0.0f;
}

SCRIPT_FUNCTION(alxSetChannelVolume, bool, 3, 3, "(channel, volume) Sets the volume, 0..1, of a channel's sounds.")
{
   const U32 channel = U32(args.getInt(0));
   if (channel >= AudioChannelCount)
   {
      Con::printError("alxSetChannelVolume: channel '%d' out of range [0, %d]", S32(channel), S32(AudioChannelCount));
      return false;
   }
   AudioLayer* layer = audioLayer();
   if (!layer)
      return false;
   layer->setChannelVolume(channel, args.getFloat(1));
   // True means the layer took the call, not that the volume was kept as given: 1.5 is stored as 1
   // and still answers true.
   return true;
}

SCRIPT_FUNCTION(alxGetStreamPosition, F32, 2, 2, "(handle) Seconds of the stream played, -1 for no stream.")
{
   AudioLayer* layer = audioLayer();
   const U32 handle = handleArgument(args, 0);
   // A missing layer and handle 0 give -1 and not 0, because 0 is a valid position at the start of
   // a stream.
   return layer && handle != 0 ? layer->streamPlayedSeconds(handle) : -1.0f;
}

SCRIPT_FUNCTION(alxGetStreamDuration, F32, 2, 2, "(handle) Seconds the stream lasts, -1 for no stream.")
{
   AudioLayer* layer = audioLayer();
   const U32 handle = handleArgument(args, 0);
   return layer && handle != 0 ? layer->streamTotalSeconds(handle) : -1.0f;
}

SCRIPT_GROUP_END(Audio);
