// SparePool: records of one kind kept for reuse, so that taking and giving
// them back makes no system allocation once the pool has grown. It frees
// what it holds when the program ends, and, when asked (as a connection
// goes), what it grew to beyond a few thousand.
#pragma once

#include <cstddef>
#include <vector>

template <class Record>
class SparePool
{
public:
   SparePool() = default;
   SparePool(const SparePool&) = delete;
   SparePool& operator=(const SparePool&) = delete;
   ~SparePool()
   {
      for (Record* record : mRecords)
         delete record;
   }

   Record* take()
   {
      if (mRecords.empty())
         return new Record;
      Record* record = mRecords.back();
      mRecords.pop_back();
      return record;
   }
   void giveBack(Record* record) { mRecords.push_back(record); }
   void trim()
   {
      if (mRecords.size() <= Kept)
         return;
      for (size_t i = Kept; i < mRecords.size(); ++i)
         delete mRecords[i];
      mRecords.resize(Kept);
      mRecords.shrink_to_fit();
   }
   size_t size() const { return mRecords.size(); }

   static const size_t Kept = 4096;

private:
   std::vector<Record*> mRecords;
};
