// The choice controls headless: sorting 100,000 text-list rows of three
// tab-separated fields by text (column 1) and by number (column 2), each
// beside its anchor, std::stable_sort of the same rows by key pointers found
// once (strcasecmp) or by float keys; and building 100,000 rows or list-box
// items one call at a time, then clearing them.
#include "benchConsole.h"

#include "core/resManager.h"
#include "gui/controls/guiListBoxCtrl.h"
#include "gui/controls/guiTextListCtrl.h"
#include "platform/platformString.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <strings.h>
#include <vector>

namespace
{
// Times sorting, filling and clearing a text list and filling a list box, all from one shared set
// of generated rows. benchRows builds that set on first use; makeTextList loads it into a control
// for the sort and clear runs, while the two anchors copy it because they reorder the strings
// themselves. Sorting runs keep the order left by the pass before, and the adding and clearing
// runs start each pass with a fresh control. The simulation has to be started before a control is
// added to it.
const U32 rowCount = 100000;

// "word<TAB>number<TAB>word" rows from a fixed seed.
const std::vector<std::string>& benchRows()
{
   static std::vector<std::string> rows;
   // Filled on the first call only. The callers make that call before their timed loop or while
   // timing is paused, so generating the rows isn't measured.
   if (rows.empty())
   {
      std::mt19937 random(41);
      // Gives 3 to 10 letters (3 plus 0 to 7), each upper or lower case at random, so case-blind
      // comparing has work to do.
      auto word = [&random]() {
         std::string text;
         const U32 length = 3 + random() % 8;
         for (U32 i = 0; i < length; ++i)
            text += char((random() % 2 ? 'a' : 'A') + random() % 26);
         return text;
      };
      for (U32 i = 0; i < rowCount; ++i)
         rows.push_back(word() + "\t" + std::to_string(random() % 1000000) + "." + std::to_string(random() % 100) +
                        "\t" + word());
   }
   return rows;
}

// Returns a list holding all the rows, each appended with its index as the first argument. The
// caller has to end it with deleteSelf.
GuiTextListCtrl* makeTextList()
{
   ensureSimulationStarted();
   GuiTextListCtrl* list = new GuiTextListCtrl;
   list->addToSimulation();
   const std::vector<std::string>& rows = benchRows();
   for (U32 i = 0; i < rows.size(); ++i)
      list->appendRow(S32(i), rows[i].c_str());
   return list;
}

void TextListSortByText(benchmark::State& state)
{
   GuiTextListCtrl* list = makeTextList();
   bool increasing = true;
   for (auto _ : state)
   {
      list->sort(1, increasing);
      // Without the flip, each pass after the first would ask for an order the rows already have.
      increasing = !increasing;
   }
   list->deleteSelf();
}
BENCHMARK(TextListSortByText)->Unit(benchmark::kMillisecond);

void TextListSortByNumber(benchmark::State& state)
{
   GuiTextListCtrl* list = makeTextList();
   bool increasing = true;
   for (auto _ : state)
   {
      list->sortNumerical(2, increasing);
      increasing = !increasing;
   }
   list->deleteSelf();
}
BENCHMARK(TextListSortByNumber)->Unit(benchmark::kMillisecond);

// The key of a row from the column on, as the list finds it.
const char* keyAt(const std::string& row, U32 column)
{
   // Columns count from 0, so "a<TAB>b<TAB>c" gives "c" for column 2. The key isn't cut at the
   // next tab: column 1 gives "b<TAB>c". A row with too few tabs gives an empty string, so callers
   // never get null.
   const char* key = row.c_str();
   for (U32 i = 0; i < column && key; ++i)
   {
      key = std::strchr(key, '\t');
      if (key)
         ++key;
   }
   return key ? key : "";
}

void AnchorStableSortByTextKeys(benchmark::State& state)
{
   std::vector<std::string> rows = benchRows();
   bool increasing = true;
   for (auto _ : state)
   {
      // The keys point into the strings of rows, so they are found again on each pass, after the
      // last one moved those strings.
      std::vector<std::pair<const char*, U32>> keys;
      keys.reserve(rows.size());
      for (U32 i = 0; i < rows.size(); ++i)
         keys.emplace_back(keyAt(rows[i], 1), i);
      // Descending order swaps the comparison instead of reversing the result, so rows with equal
      // keys keep their relative order both ways.
      if (increasing)
         std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return strcasecmp(a.first, b.first) < 0; });
      else
         std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return strcasecmp(a.first, b.first) > 0; });
      std::vector<std::string> sorted;
      sorted.reserve(rows.size());
      // Moving a string can leave its key pointer stale, so from here on only the index in
      // key.second is used.
      for (const auto& key : keys)
         sorted.push_back(std::move(rows[key.second]));
      rows.swap(sorted);
      increasing = !increasing;
   }
}
BENCHMARK(AnchorStableSortByTextKeys)->Unit(benchmark::kMillisecond);

void AnchorStableSortByFloatKeys(benchmark::State& state)
{
   std::vector<std::string> rows = benchRows();
   bool increasing = true;
   for (auto _ : state)
   {
      std::vector<std::pair<F32, U32>> keys;
      keys.reserve(rows.size());
      // Each key is parsed once per pass, not at every comparison.
      for (U32 i = 0; i < rows.size(); ++i)
         keys.emplace_back(parseFloat(keyAt(rows[i], 2)), i);
      if (increasing)
         std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      else
         std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
      std::vector<std::string> sorted;
      sorted.reserve(rows.size());
      for (const auto& key : keys)
         sorted.push_back(std::move(rows[key.second]));
      rows.swap(sorted);
      increasing = !increasing;
   }
}
BENCHMARK(AnchorStableSortByFloatKeys)->Unit(benchmark::kMillisecond);

void TextListAddRows(benchmark::State& state)
{
   ensureSimulationStarted();
   const std::vector<std::string>& rows = benchRows();
   const U32 count = U32(state.range(0));
   for (auto _ : state)
   {
      state.PauseTiming();
      GuiTextListCtrl* list = new GuiTextListCtrl;
      list->addToSimulation();
      list->assignFieldByName("fitParentWidth", "0");
      state.ResumeTiming();
      // Only the appends are timed. The index isn't checked, so count may not exceed rowCount.
      for (U32 i = 0; i < count; ++i)
         list->appendRow(S32(i), rows[i].c_str());
      state.PauseTiming();
      list->deleteSelf();
      state.ResumeTiming();
   }
   state.SetComplexityN(count);
}
BENCHMARK(TextListAddRows)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void TextListClear(benchmark::State& state)
{
   for (auto _ : state)
   {
      state.PauseTiming();
      // clear() empties the list, so each pass needs a newly filled one, built while timing is
      // paused.
      GuiTextListCtrl* list = makeTextList();
      state.ResumeTiming();
      list->clear();
      state.PauseTiming();
      list->deleteSelf();
      state.ResumeTiming();
   }
}
BENCHMARK(TextListClear)->Unit(benchmark::kMillisecond);

// An awake list box, so that each add measures its text and sizes the box.
void ListBoxAddItems(benchmark::State& state)
{
   ensureSimulationStarted();
   if (!ResManager::exists())
      ResManager::startUp();
   // The library may call this function several times in one process; the isObject test keeps the
   // profile from being made twice.
   Con::evaluateText("if (!isObject(BenchListProfile)) new GuiControlProfile(BenchListProfile) {"
                     "  fontType = \"DejaVu Sans\"; fontSize = 14; };");
   const std::vector<std::string>& rows = benchRows();
   const U32 count = U32(state.range(0));
   for (auto _ : state)
   {
      state.PauseTiming();
      Con::evaluateText("new GuiListBoxCtrl(BenchListBox) { Profile = BenchListProfile; };");
      // The box is made by script, so it is found by name. Deleting it at the end of each pass
      // leaves the name to the next box.
      GuiListBoxCtrl* box = dynamic_cast<GuiListBoxCtrl*>(Sim::lookupObject("BenchListBox"));
      box->awaken();
      state.ResumeTiming();
      for (U32 i = 0; i < count; ++i)
         box->addItem(rows[i].c_str());
      state.PauseTiming();
      box->deleteSelf();
      state.ResumeTiming();
   }
   state.SetComplexityN(count);
}
BENCHMARK(ListBoxAddItems)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
} // namespace
