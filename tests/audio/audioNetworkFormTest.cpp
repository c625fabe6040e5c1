// The audio datablocks in bit streams, as a server sends them: what arrives
// for each field, the widths peers expect, and values out of range clamped
// rather than arriving as other numbers.
#include "audioTestSupport.h"

#include "audio/audioDescription.h"
#include "audio/audioEnvironment.h"
#include "audio/audioProfile.h"
#include "core/bitStream.h"

#include <string>
#include <vector>

namespace
{
// Both members are bare pointers that own nothing, which suits the string literals used here. Text
// built at run time would have to outlive the list that holds it.
struct FieldValue
{
   const char* field;
   const char* value;
};

// Sender and receiver live in one process and share one table of registered objects, so an id that
// was sent resolves to the very object the sender held.
class AudioNetworkForm : public SoundFolderTest
{
protected:
   // A fresh object of the class with the fields set, unregistered (the test
   // deletes it) unless asked.
   template <class T>
   T* block(const std::vector<FieldValue>& fields, bool registered = false)
   {
      // A registered object stays out of mUnregistered, so TearDown doesn't delete it. Each other
      // object goes on that list, and the caller must not delete it too.
      T* made = new T;
      for (const FieldValue& f : fields)
         made->assignFieldValue(StringTable::intern(f.field, false), nullptr, f.value);
      if (registered)
         EXPECT_TRUE(made->addToSimulation());
      else
         mUnregistered.push_back(made);
      return made;
   }

   // Packs the sender and unpacks into a fresh object of its class; the bits
   // the form took.
   template <class T>
   U32 send(T* sender, T*& received)
   {
      // Sender and receiver each get their own BitStream over the same bytes, so reading starts at
      // bit 0 without a rewind.
      U8 buffer[512] = {};
      BitStream out(buffer, sizeof(buffer));
      sender->packToBitStream(&out);
      // A form that outgrew the 512 bytes would show here, before the receiver reads a packet that
      // was cut short.
      EXPECT_FALSE(out.hasError());
      received = block<T>({});
      BitStream in(buffer, sizeof(buffer));
      received->unpackFromBitStream(&in);
      // Both sides must stop at the same bit. A field read one bit wider than it was written would
      // shift whatever follows it in a real packet, even if the fields checked here looked right.
      EXPECT_EQ(out.getBitPosition(), in.getBitPosition());
      return out.getBitPosition();
   }

   // Reads the field as console text, so the tests compare what a script would see, including how
   // a number is rounded for printing.
   std::string field(SimObject* object, const char* name)
   {
      return object->lookupFieldValue(StringTable::intern(name, false), nullptr);
   }

   void TearDown() override
   {
      // The objects go first, while what the base fixture set up still stands.
      for (SimObject* object : mUnregistered)
         delete object;
      SoundFolderTest::TearDown();
   }

   std::vector<SimObject*> mUnregistered;
};
} // namespace

TEST_F(AudioNetworkForm, DescriptionsArriveWithTheirFieldsInTheirWidths)
{
   // Volumes arrive as one of 63 steps, rounded down: 0.5 * 63 = 31.5 becomes 31, and 31 / 63
   // prints as 0.492063. In the same way 0.25 gives 15 / 63 = 0.238095. The type isn't clamped but
   // loses its high bits: 9 is binary 1001, and its low three bits leave 1.
   const struct
   {
      const char* name;
      std::vector<FieldValue> sent;
      // Lists only the fields to check. A field that stays home shows the receiver's own default,
      // such as 0 for minLoopGap or 1 for referenceDistance. The 3-D case leaves out coneVector,
      // which needs a tolerance and is checked after the loop.
      std::vector<FieldValue> arrived;
   } cases[] = {
      {"volume in 6 bits", {{"volume", "0.5"}}, {{"volume", "0.492063"}, {"isLooping", "0"}, {"is3D", "0"}}},
      {"type in 3 bits", {{"type", "9"}}, {{"type", "1"}}},
      {"looping fields only when looping",
       {{"isLooping", "1"}, {"loopCount", "-1"}, {"minLoopGap", "100"}, {"maxLoopGap", "2000"}},
       {{"isLooping", "1"}, {"loopCount", "-1"}, {"minLoopGap", "100"}, {"maxLoopGap", "2000"}}},
      {"loop fields stay home", {{"minLoopGap", "100"}}, {{"minLoopGap", "0"}}},
      {"streaming", {{"isStreaming", "1"}}, {{"isStreaming", "1"}}},
      {"3-D fields",
       {{"is3D", "1"},
        {"referenceDistance", "2.5"},
        {"maxDistance", "80"},
        {"coneInsideAngle", "90"},
        {"coneOutsideAngle", "300"},
        {"coneOutsideVolume", "0.25"},
        {"coneVector", "0 1 0"},
        {"environmentLevel", "0.75"}},
       {{"is3D", "1"},
        {"referenceDistance", "2.5"},
        {"maxDistance", "80"},
        {"coneInsideAngle", "90"},
        {"coneOutsideAngle", "300"},
        {"coneOutsideVolume", "0.238095"},
        {"environmentLevel", "0.75"}}},
      {"3-D fields stay home", {{"referenceDistance", "2.5"}}, {{"referenceDistance", "1"}}},
      {"cone angles beyond the circle arrive clamped",
       {{"is3D", "1"}, {"coneInsideAngle", "700"}, {"coneOutsideAngle", "-5"}},
       {{"coneInsideAngle", "360"}, {"coneOutsideAngle", "0"}}},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      AudioDescription* received = nullptr;
      send(block<AudioDescription>(c.sent), received);
      // field() returns a std::string, so EXPECT_EQ compares characters here and not the two
      // addresses.
      for (const FieldValue& f : c.arrived)
         EXPECT_EQ(f.value, field(received, f.field)) << f.field;
   }

   // The cone vector travels as two angles.
   AudioDescription* received = nullptr;
   // Turning a direction into two angles of limited width and back loses a little, so each
   // component is compared within 0.01 and not as text.
   send(block<AudioDescription>({{"is3D", "1"}, {"coneVector", "0 1 0"}}), received);
   const SoundDescription& cone = received->description();
   EXPECT_NEAR(0.0f, cone.coneVector.x, 0.01f);
   EXPECT_NEAR(1.0f, cone.coneVector.y, 0.01f);
   EXPECT_NEAR(0.0f, cone.coneVector.z, 0.01f);
}

TEST_F(AudioNetworkForm, EnvironmentsSendTheRoomAloneOrEveryOtherField)
{
   AudioEnvironment* received = nullptr;
   // Of the 6 bits one is the useRoom flag, which leaves 5 for the room. The roomHF of -500 isn't
   // sent, so the receiver keeps its default of 0.
   EXPECT_EQ(6U, send(block<AudioEnvironment>({{"room", "CAVE"}, {"roomHF", "-500"}}), received));
   EXPECT_EQ("CAVE", field(received, "room"));
   EXPECT_EQ("1", field(received, "useRoom"));
   EXPECT_EQ("0", field(received, "roomHF"));

   // Unlike a volume of 0.5, these values must come back as exactly the text that was sent. Some
   // pin a width: reflections arrives as 7000 here and as -10000 in the next test, a span of 17001
   // values, which 14 bits (16384) can't hold. Flags of 63 fill all 6 of their bits.
   const std::vector<FieldValue> everyField = {
      {"roomHF", "-500"},          {"reflections", "7000"},   {"reverb", "2000"},
      {"roomRolloffFactor", "10"}, {"decayTime", "0.1"},      {"decayHFRatio", "20"},
      {"reflectionsDelay", "0.3"}, {"reverbDelay", "0"},      {"roomVolume", "-10000"},
      {"effectVolume", "1"},       {"damping", "0"},          {"environmentSize", "100"},
      {"environmentDiffusion", "1"}, {"airAbsorption", "-100"}, {"flags", "63"},
   };
   // The room and its flag go into a copy, because the loop at the end expects each entry of
   // everyField to arrive as it was sent, and the room doesn't.
   std::vector<FieldValue> sent = everyField;
   sent.push_back({"useRoom", "0"});
   sent.push_back({"room", "CAVE"});
   const U32 bits = send(block<AudioEnvironment>(sent), received);
   // The leading 1 is the useRoom flag; the widths after it follow the order of everyField and
   // bring the total to 149 bits.
   EXPECT_EQ(1U + 14 + 15 + 14 + 8 + 8 + 8 + 9 + 7 + 14 + 8 + 9 + 10 + 8 + 10 + 6, bits);
   EXPECT_EQ("0", field(received, "useRoom"));
   // With useRoom off the room isn't sent, so CAVE stays behind and the receiver shows its
   // default.
   EXPECT_EQ("GENERIC", field(received, "room"));
   for (const FieldValue& f : everyField)
      EXPECT_EQ(f.value, field(received, f.field)) << f.field;
}

TEST_F(AudioNetworkForm, IntegersOutOfRangeArriveClamped)
{
   // Values inside the range stand beside those outside it, to show that clamping leaves them
   // alone: direct keeps -2500 but turns 7000 into 1000 and -20000 into -10000. The upper limit
   // differs by field: directHF stops at 0.
   const struct
   {
      const char* field;
      const char* sent;
      const char* arrived;
   } cases[] = {
      {"direct", "7000", "1000"},
      {"direct", "-20000", "-10000"},
      {"direct", "-2500", "-2500"},
      {"directHF", "300", "0"},
      {"room", "1000", "1000"},
      {"outsideVolumeHF", "-10001", "-10000"},
      {"obstruction", "2", "1"},
      {"occlusionRoomRatio", "10", "10"},
      {"flags", "5", "5"},
   };
   for (const auto& c : cases)
   {
      // The sent value is part of the trace because direct appears three times.
      SCOPED_TRACE(std::string(c.field) + " " + c.sent);
      AudioSampleEnvironment* received = nullptr;
      send(block<AudioSampleEnvironment>({{c.field, c.sent}}), received);
      EXPECT_EQ(c.arrived, field(received, c.field));
   }

   AudioEnvironment* received = nullptr;
   // useRoom must be off here; otherwise only the room would travel and reflections would arrive
   // as the receiver's default.
   send(block<AudioEnvironment>({{"useRoom", "0"}, {"reflections", "-30000"}}), received);
   EXPECT_EQ("-10000", field(received, "reflections"));
}

TEST_F(AudioNetworkForm, ProfilesNameTheirDataBlocksByIdAndKeepTheFileNamesSpelling)
{
   // These three are registered because a profile sends its data blocks as ids, which the receiver
   // looks up again.
   AudioDescription* description = block<AudioDescription>({}, true);
   AudioSampleEnvironment* environment = block<AudioSampleEnvironment>({}, true);
   AudioEnvironment* otherClass = block<AudioEnvironment>({}, true);

   AudioProfile* sender = block<AudioProfile>({{"filename", "Sounds/Door Open.WAV"}});
   sender->setDescription(description);
   // The temporary string lives until the end of this statement, so its text is valid for the
   // whole call.
   sender->assignFieldValue(StringTable::intern("environment", false), nullptr,
                            std::to_string(environment->getId()).c_str());
   AudioProfile* received = nullptr;
   send(sender, received);
   EXPECT_EQ(description, received->description());
   EXPECT_EQ(environment, received->sampleEnvironment());
   // The capitals and the space must survive the trip.
   EXPECT_STREQ("Sounds/Door Open.WAV", received->fileName());
   EXPECT_TRUE(received->preloads());

   // An id that names an object of another class arrives as none; so does
   // a profile without data blocks.
   sender->setDescription(nullptr);
   environment->deleteSelf();
   U8 buffer[64] = {};
   BitStream out(buffer, sizeof(buffer));
   // A packet written by hand, since a sender's setters take only the right class: the first
   // reference is present, the second absent, and the file name is empty. An id travels as its
   // distance from 3 in 10 bits, so ids from 3 to 1026 fit.
   out.putFlag(true);
   out.writeUnsigned(otherClass->getId() - 3, 10);
   out.putFlag(false);
   out.writeString8("");
   AudioProfile* fromPeer = block<AudioProfile>({});
   BitStream in(buffer, sizeof(buffer));
   fromPeer->unpackFromBitStream(&in);
   EXPECT_EQ(nullptr, fromPeer->description());
   EXPECT_EQ(nullptr, fromPeer->sampleEnvironment());
   // An id of the wrong class empties the reference but doesn't count as a stream error, so
   // reading goes on to the end of the form.
   EXPECT_FALSE(in.hasError());
}
