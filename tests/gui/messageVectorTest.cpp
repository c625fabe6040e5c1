// The message vector's spectator protocol, seen by recording spectators:
// replay on registering, a second registration ignored, deletions from the
// last line down on unregistering, the unknown-key error, and the deletions
// then "vector deleted" when the vector goes away.
#include "gui/utility/messageVector.h"
#include "support/consoleCapture.h"
#include "support/simTest.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace
{
using SpectatorMessage = std::pair<MessageVector::MessageCode, U32>;

// Collects what a vector tells its spectator, in order of arrival. The key is the recorder's own
// address, so a recorder must stay where it is and outlive its registration.
struct Recorder
{
   std::vector<SpectatorMessage> messages;

   uintptr_t key() { return reinterpret_cast<uintptr_t>(this); }
   // Static because a spectator is a plain function plus an integer key; the key is cast back to
   // find the recorder.
   static void record(uintptr_t key, MessageVector::MessageCode code, U32 line)
   {
      reinterpret_cast<Recorder*>(key)->messages.emplace_back(code, line);
   }
};

const auto Inserted = MessageVector::LineInserted;
const auto Deleted = MessageVector::LineDeleted;
const auto Gone = MessageVector::VectorDeleted;

class MessageVectorTest : public SimTest
{
protected:
   MessageVector* filled(U32 lines)
   {
      MessageVector* vector = make<MessageVector>();
      // Each line is inserted at the current end, so line i carries message code i.
      for (U32 i = 0; i < lines; ++i)
         vector->insertLine(i, "line", S32(i));
      return vector;
   }
};
} // namespace

TEST_F(MessageVectorTest, RegisteringReplaysEveryLineOnceAndLaterChangesFollow)
{
   MessageVector* vector = filled(3);
   Recorder recorder;
   vector->registerSpectator(&Recorder::record, recorder.key());
   // The same function and key again: three messages are expected, not six.
   vector->registerSpectator(&Recorder::record, recorder.key());
   EXPECT_EQ((std::vector<SpectatorMessage>{{Inserted, 0}, {Inserted, 1}, {Inserted, 2}}), recorder.messages);

   recorder.messages.clear();
   vector->insertLine(1, "middle", 5);
   vector->deleteLine(0);
   EXPECT_EQ((std::vector<SpectatorMessage>{{Inserted, 1}, {Deleted, 0}}), recorder.messages);
   EXPECT_STREQ("middle", vector->getLine(0).text.c_str());
   // Deletion sends messages to registered spectators, so it has to come while the recorder is
   // still alive.
   vector->deleteSelf();
}

TEST_F(MessageVectorTest, UnregisteringDeletesFromTheLastLineDownAndAnUnknownKeyIsAnError)
{
   MessageVector* vector = filled(3);
   // Both use the same function, so only the key tells them apart.
   Recorder kept, leaving;
   vector->registerSpectator(&Recorder::record, kept.key());
   vector->registerSpectator(&Recorder::record, leaving.key());
   leaving.messages.clear();
   kept.messages.clear();
   vector->unregisterSpectator(leaving.key());
   // Going from the last line down keeps each number valid for a spectator that removes its own
   // copy as it listens.
   EXPECT_EQ((std::vector<SpectatorMessage>{{Deleted, 2}, {Deleted, 1}, {Deleted, 0}}), leaving.messages);
   EXPECT_TRUE(kept.messages.empty());
   // The deletions were only reported to the one leaving; the vector keeps its lines.
   EXPECT_EQ(3u, vector->getNumLines());

   OutputCapture capture;
   vector->unregisterSpectator(leaving.key());
   EXPECT_EQ(std::vector<std::string>{"MessageVector::unregisterSpectator: tried to unregister a spectator that "
                                      "isn't subscribed!"},
             capture.texts());
   vector->insertLine(0, "after", 0);
   // Still the three deletions from before: neither the failed call nor the new line added
   // anything.
   EXPECT_EQ(3u, leaving.messages.size());
   vector->deleteSelf();
}

TEST_F(MessageVectorTest, DeletingTheVectorTellsEachSpectatorItsLinesThenTheEnd)
{
   MessageVector* vector = filled(2);
   Recorder first, second;
   vector->registerSpectator(&Recorder::record, first.key());
   vector->registerSpectator(&Recorder::record, second.key());
   first.messages.clear();
   second.messages.clear();
   vector->deleteSelf();
   const std::vector<SpectatorMessage> expected{{Deleted, 1}, {Deleted, 0}, {Gone, 0}};
   EXPECT_EQ(expected, first.messages);
   EXPECT_EQ(expected, second.messages);
}
