// Socket results in the journal: listening, connecting and stream sends are
// recorded where they happen and come back in order during playback, when
// nothing reaches the network; and socket numbers read from a journal are
// never used on descriptors the layer did not open.
#include "netTestSupport.h"
#include "platform/socketEvents.h"
#include "support/scratchFolder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <string>

TEST(NetJournal, PlaybackReturnsTheRecordedSocketsAndResultsAndSendsNothing)
{
   ScratchFolder folder;
   const std::string path = folder / "net.jrn";
   NetSession session;
   const U16 port = freePort(SOCK_STREAM);
   UdpPeer peer;
   // Gives the layer an open datagram socket, so that the silence at the peer further down comes
   // from playback and not from having nothing to send with.
   ASSERT_TRUE(Net::openPort(freePort(SOCK_DGRAM)));

   // From here the order of calls matters: the replay has to listen, connect, process events and
   // send in the same order to meet each recorded result.
   session.game.saveJournal(path.c_str());
   const Net::Socket listener = Net::startListening(port);
   const Net::Socket client = Net::beginConnect(("127.0.0.1:" + std::to_string(port)).c_str());
   ASSERT_NE(Net::NoSocket, listener);
   ASSERT_NE(Net::NoSocket, client);
   Net::Socket accepted = Net::NoSocket;
   // The accept and the client's connected state may arrive in either order, so the wait is for
   // both.
   ASSERT_TRUE(session.pumpUntil([&] {
      const std::vector<HandledEvent> accepts = session.eventsOfType(SocketAcceptEventType);
      if (!accepts.empty())
         accepted = S32(SocketAcceptEvent::fromRecord(PlatformEvent(accepts[0].bytes.data())).acceptedSocket);
      return accepted != Net::NoSocket && session.states().size() == 1;
   }));
   // Taken before the sends, so it lists just the events recorded ahead of their results. The
   // replay processes this many and then stands exactly at the first send.
   const std::vector<U16> typesRecorded = session.game.types();
   EXPECT_EQ(Net::NoError, Net::sendStream(client, "abc", 3));
   // A number that wasn't opened, to put a failing result into the journal after the good one.
   EXPECT_EQ(Net::InvalidSocket, Net::sendStream(accepted + 1000, "abc", 3));
   ASSERT_TRUE(session.pumpUntil([&] { return session.receivedOn(accepted) == "abc"; }));

   RecordingGame replay;
   replay.playJournal(path.c_str(), false);
   EXPECT_EQ(listener, Net::startListening(port));
   EXPECT_EQ(client, Net::beginConnect(("127.0.0.1:" + std::to_string(port)).c_str()));
   for (size_t i = 0; i < typesRecorded.size(); ++i)
      replay.journalProcess();
   EXPECT_EQ(typesRecorded, replay.types());
   EXPECT_EQ(Net::NoError, Net::sendStream(client, "def", 3));
   // The socket is the valid client, yet the answer is InvalidSocket: the result is the second one
   // recorded, whatever the arguments are now.
   EXPECT_EQ(Net::InvalidSocket, Net::sendStream(client, "ghi", 3));
   EXPECT_EQ(Net::NoError, Net::sendDatagram(loopbackAddress(peer.port()), "udp", 3));
   // Closing an outgoing connection is the recorded run's business too.
   Net::closeOutgoingConnection(client);

   char byte;
   // "abc" was already read by the session. -1 means nothing is waiting and the connection is
   // still open, as a closed peer would give 0, so neither "def" nor a close went out.
   EXPECT_EQ(-1, recv(accepted, &byte, 1, MSG_DONTWAIT));
   std::string datagram;
   EXPECT_FALSE(peer.receive(datagram, 200));
   // Succeeds only because the close during playback left the real socket open.
   EXPECT_EQ(Net::NoError, Net::closeSocketHandle(client));
}

TEST(NetJournal, SocketNumbersFromAJournalTouchOnlyWhatTheLayerOpened)
{
   ScratchFolder folder;
   int ends[2];
   ASSERT_EQ(0, pipe(ends));
   // What the three calls below will read back: the listening socket, the connecting socket, and 0
   // as the result of the send. The pipe's descriptors are real and open in this process, but the
   // layer didn't open them.
   const U32 words[3] = {U32(ends[0]), U32(ends[1]), 0};
   std::string journal;
   for (U32 word : words)
      for (int shift = 0; shift < 32; shift += 8)
         journal.push_back(char(word >> shift));
   folder.writeFile("crafted.jrn", journal);

   NetSession session;
   session.game.playJournal((folder / "crafted.jrn").c_str(), false);
   const Net::Socket listening = Net::startListening(freePort(SOCK_STREAM));
   const Net::Socket connecting = Net::beginConnect("127.0.0.1:1");
   // The number comes back just as the journal gave it; it is the operations on it further down
   // that refuse it.
   EXPECT_EQ(ends[0], listening);
   EXPECT_EQ(ends[1], connecting);
   EXPECT_EQ(Net::NoError, Net::sendStream(connecting, "x", 1));
   // The journal is used up: no socket, and a send that failed.
   EXPECT_EQ(Net::NoSocket, Net::startListening(freePort(SOCK_STREAM)));
   EXPECT_EQ(Net::UnknownError, Net::sendStream(connecting, "x", 1));

   S32 count = 0;
   char buffer[4];
   // Each operation must turn the number down before reaching the system, since a real close or
   // read here would hit the pipe.
   EXPECT_EQ(Net::InvalidSocket, Net::closeSocketHandle(listening));
   EXPECT_EQ(Net::InvalidSocket, Net::sendOnSocket(connecting, "x", 1));
   EXPECT_EQ(Net::InvalidSocket, Net::receiveFromSocket(listening, buffer, sizeof(buffer), count));
   EXPECT_EQ(Net::InvalidSocket, Net::closeSocketHandle(connecting));
   ASSERT_EQ(1, write(ends[1], "y", 1));
   // There is room for four bytes, but exactly one may arrive: an "x" from the sends above would
   // come out ahead of the "y". That the byte gets through also shows neither end was closed.
   ASSERT_EQ(1, read(ends[0], buffer, sizeof(buffer)));
   EXPECT_EQ('y', buffer[0]);
   close(ends[0]);
   close(ends[1]);
}
