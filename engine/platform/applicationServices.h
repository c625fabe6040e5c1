// ApplicationServices: every service the engine reaches outside the object
// model and the foundation, held by the application object and handed to the
// code that needs them; script bindings reach them through Game->services().
// Devices (the display connection with the window and its input, the GL context,
// the audio output, the clipboard, message boxes) have a back-end for the
// system, chosen at start-up where the device can be reached, and a headless
// back-end that works everywhere; a back-end lost while running falls back to
// the headless one. Subsystem services (textures, input devices, action maps,
// audio, networking, resource types) answer as absent until their subsystem installs
// its own. Every member is always there. Back-ends hold SDL objects, GL names,
// AL buffers and sources and FreeType faces in RAII wrappers (backEnd.h).
#pragma once

#include <memory>
#include <vector>

class ActionMapServices;
class ApplicationCanvas;
class AudioOutput;
class AudioServices;
class BackEnd;
class Clipboard;
class DisplayConnection;
class GlContext;
class InputServices;
class MessageBoxes;
class NetServices;
class ResourceTypes;
class TextureServices;

class ApplicationServices
{
public:
   // Headless devices and absent subsystems.
   ApplicationServices();
   ~ApplicationServices();

   ApplicationServices(const ApplicationServices&) = delete;
   ApplicationServices& operator=(const ApplicationServices&) = delete;

   // Devices.
   DisplayConnection& display() { return *mDisplay; }
   GlContext& glContext() { return *mGlContext; }
   AudioOutput& audioOutput() { return *mAudioOutput; }
   Clipboard& clipboard() { return *mClipboard; }
   MessageBoxes& messageBoxes() { return *mMessageBoxes; }

   // A new back-end replaces the device's current one, which is destroyed;
   // null is refused.
   void installDisplay(std::unique_ptr<DisplayConnection> display);
   void installGlContext(std::unique_ptr<GlContext> glContext);
   void installAudioOutput(std::unique_ptr<AudioOutput> audioOutput);
   void installClipboard(std::unique_ptr<Clipboard> clipboard);
   void installMessageBoxes(std::unique_ptr<MessageBoxes> messageBoxes);
   // Every device back on its headless back-end (at the end of the run).
   void useHeadlessDevices();

   // A back-end whose device went away while the program runs (the display
   // connection closed, the sound device was unplugged): the headless
   // back-end of its kind takes its place at once, and when it is the display,
   // so does every device that used it. The lost back-ends live on until
   // releaseLost, since one may report from inside its own operation. False,
   // and nothing changes, when lost is no installed back-end (already
   // replaced).
   bool replaceLost(BackEnd& lost);
   // Destroys the back-ends replaceLost took out (at the start of a frame).
   void releaseLost();

   // Subsystems. Start-up binds script variables to their storage, so a
   // subsystem is installed before start-up and kept; null is refused.
   TextureServices& textures() { return *mTextures; }
   InputServices& input() { return *mInput; }
   ActionMapServices& actionMaps() { return *mActionMaps; }
   AudioServices& audio() { return *mAudio; }
   NetServices& net() { return *mNet; }
   ResourceTypes& resourceTypes() { return *mResourceTypes; }

   void installTextures(std::unique_ptr<TextureServices> textures);
   void installInput(std::unique_ptr<InputServices> input);
   void installActionMaps(std::unique_ptr<ActionMapServices> actionMaps);
   void installAudio(std::unique_ptr<AudioServices> audio);
   void installNet(std::unique_ptr<NetServices> net);
   void installResourceTypes(std::unique_ptr<ResourceTypes> resourceTypes);

   // The canvas scripts created, or null. Not owned: the canvas is an object
   // of the simulation, and takes itself away when it goes.
   ApplicationCanvas* canvas() const { return mCanvas; }
   void setCanvas(ApplicationCanvas* canvas) { mCanvas = canvas; }

private:
   template <class Service>
   void replace(std::unique_ptr<Service>& current, std::unique_ptr<Service> next);
   template <class Headless, class Device>
   void fallBack(std::unique_ptr<Device>& device, const BackEnd& lost, bool displayLost);

   std::unique_ptr<DisplayConnection> mDisplay;
   std::unique_ptr<GlContext> mGlContext;
   std::unique_ptr<AudioOutput> mAudioOutput;
   std::unique_ptr<Clipboard> mClipboard;
   std::unique_ptr<MessageBoxes> mMessageBoxes;
   std::vector<std::unique_ptr<BackEnd>> mLost;

   std::unique_ptr<TextureServices> mTextures;
   std::unique_ptr<InputServices> mInput;
   std::unique_ptr<ActionMapServices> mActionMaps;
   std::unique_ptr<AudioServices> mAudio;
   std::unique_ptr<NetServices> mNet;
   std::unique_ptr<ResourceTypes> mResourceTypes;

   ApplicationCanvas* mCanvas = nullptr;
};

namespace Platform
{
// Installs the system's device back-ends where their device can be reached,
// leaving the headless ones elsewhere (first thing at start-up, so even the
// first message box uses them). KORVAL_HEADLESS=1 chooses nothing here.
void chooseBackEnds(ApplicationServices& services);
} // namespace Platform
