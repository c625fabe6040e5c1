// The CD-audio manager over a fake device: which device is open after opens
// that succeed or fail, names found in any letter case, the last error's
// limits and clearing, the volume a device sees, the play-finished callback
// and removing every device.
#include "platform/redBook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Both fakes write to the same log, so the calls of different devices stand in one list in the
// order they happened.
struct DeviceLog
{
   std::vector<std::string> calls;
   std::vector<F32> volumes;
};

class FakeCdDevice : public RedBookDevice
{
public:
   // A fake with opens set to false still logs its open call and then reports failure.
   FakeCdDevice(const char* name, DeviceLog& log, bool opens = true) : RedBookDevice(name), mLog(log), mOpens(opens) {}
   ~FakeCdDevice() override { mLog.calls.push_back(std::string("delete ") + name()); }

   bool open() override { return record("open", mOpens); }
   bool close() override { return record("close", true); }
   bool play(U32) override { return record("play", true); }
   bool stop() override { return record("stop", true); }
   bool getTrackCount(U32* count) override
   {
      *count = 12;
      return record("tracks", true);
   }
   bool getVolume(F32* volume) override
   {
      *volume = 0.25f;
      return record("volume", true);
   }
   bool setVolume(F32 volume) override
   {
      mLog.volumes.push_back(volume);
      return record("setVolume", true);
   }

private:
   // Adds an entry such as "open /dev/First" and hands back the result it was given, so one line
   // in an override both logs and answers.
   bool record(const char* call, bool result)
   {
      mLog.calls.push_back(std::string(call) + " " + name());
      return result;
   }
   DeviceLog& mLog;
   bool mOpens;
};

class RedBookTest : public testing::Test
{
protected:
   void SetUp() override
   {
      // The capital in "First" lets the tests look it up in other letter cases; the second device
      // refuses to open.
      mManager.installDevice(std::make_unique<FakeCdDevice>("/dev/First", mLog));
      mManager.installDevice(std::make_unique<FakeCdDevice>("/dev/second", mLog, false));
   }

   // Must stay declared before mManager: members are destroyed in reverse order, and the fakes'
   // destructors still write to this log.
   DeviceLog mLog;
   RedBookManager mManager;
};
} // namespace

TEST_F(RedBookTest, OpeningAnotherDeviceClosesTheFirstAndAFailedOpenStaysOpen)
{
   EXPECT_TRUE(mManager.open("/DEV/first"));
   EXPECT_STREQ("/dev/First", mManager.openDevice()->name());
   EXPECT_FALSE(mManager.open("/dev/SECOND"));
   // The device whose open failed is now the current one, and the first was closed before the
   // second was tried.
   EXPECT_STREQ("/dev/second", mManager.openDevice()->name());
   EXPECT_EQ((std::vector<std::string>{"open /dev/First", "close /dev/First", "open /dev/second"}), mLog.calls);
   EXPECT_FALSE(mManager.open("/dev/third"));
   EXPECT_STREQ("Failed to find device", mManager.getLastError());
   // The cast picks the overload: a bare nullptr would fit both the name and the device pointer.
   EXPECT_FALSE(mManager.open(static_cast<const char*>(nullptr)));
   EXPECT_STREQ("Invalid device name", mManager.getLastError());
   EXPECT_FALSE(mManager.open(static_cast<RedBookDevice*>(nullptr)));
   EXPECT_STREQ("Invalid device passed", mManager.getLastError());
}

TEST_F(RedBookTest, OperationsWithoutAnOpenDeviceFailAndASuccessClearsTheError)
{
   U32 tracks = 7;
   F32 volume = 0.5f;
   // A braced list is evaluated left to right, so all six calls are over before the loop reads
   // their results.
   const std::vector<std::pair<const char*, bool>> results = {
      {"close", mManager.close()},       {"play", mManager.play(0)},
      {"stop", mManager.stop()},         {"tracks", mManager.getTrackCount(&tracks)},
      {"volume", mManager.getVolume(&volume)}, {"setVolume", mManager.setVolume(1.0f)},
   };
   for (const auto& result : results)
      EXPECT_FALSE(result.second) << result.first;
   EXPECT_STREQ("No device is currently open", mManager.getLastError());
   EXPECT_TRUE(mLog.calls.empty());
   // With two devices installed, index 5 gives an empty string, not null, and replaces the earlier
   // error.
   EXPECT_STREQ("", mManager.getDeviceName(5));
   EXPECT_STREQ("Invalid device index", mManager.getLastError());

   ASSERT_TRUE(mManager.open("/dev/first"));
   EXPECT_STREQ("", mManager.getLastError());
   // Planted by hand so that the empty error below can come only from the successful
   // getTrackCount.
   mManager.setLastError("stale");
   EXPECT_TRUE(mManager.getTrackCount(&tracks));
   EXPECT_EQ(12U, tracks);
   EXPECT_STREQ("", mManager.getLastError());
}

TEST_F(RedBookTest, TheLastErrorKeepsUpTo1023Characters)
{
   const std::string longest(1023, 'e');
   mManager.setLastError(longest.c_str());
   EXPECT_EQ(longest, mManager.getLastError());
   // One character too many is refused whole: the text isn't cut to 1023, a message of the
   // manager's takes its place.
   mManager.setLastError(std::string(1024, 'e').c_str());
   EXPECT_STREQ("Invalid error string passed", mManager.getLastError());
   mManager.setLastError("short");
   mManager.setLastError(nullptr);
   EXPECT_STREQ("Invalid error string passed", mManager.getLastError());
}

TEST_F(RedBookTest, TheDeviceSeesVolumesClampedToZeroToOne)
{
   ASSERT_TRUE(mManager.open("/dev/first"));
   // NaN must arrive as 0. It compares false with both limits, so a clamp built on plain
   // comparisons could let it through.
   for (F32 volume : {-0.5f, 2.0f, std::nanf(""), 0.5f})
      EXPECT_TRUE(mManager.setVolume(volume));
   EXPECT_EQ((std::vector<F32>{0.0f, 1.0f, 0.0f, 0.5f}), mLog.volumes);
}

TEST_F(RedBookTest, PlayFinishedIsPassedOnOnceAndOtherTypesAreNot)
{
   std::vector<std::string> heard;
   mManager.setCallbackHandler([&](const char* type) { heard.push_back(type); });
   // Type 0 is heard as "PlayFinished"; type 1 must add nothing to the list.
   mManager.handleCallback(0);
   mManager.handleCallback(1);
   EXPECT_EQ(std::vector<std::string>{"PlayFinished"}, heard);
}

TEST_F(RedBookTest, RemovingEveryDeviceClosesTheOpenOneAndEmptiesTheList)
{
   ASSERT_TRUE(mManager.open("/dev/first"));
   mManager.removeAllRedBookDevices();
   EXPECT_EQ(0U, mManager.getDeviceCount());
   EXPECT_EQ(nullptr, mManager.openDevice());
   // The close comes before its device is deleted, and the second device, never opened, gets no
   // close. The manager is still alive here, so the deletes come from the removal itself.
   EXPECT_EQ((std::vector<std::string>{"open /dev/First", "close /dev/First", "delete /dev/First",
                                       "delete /dev/second"}),
             mLog.calls);
}
