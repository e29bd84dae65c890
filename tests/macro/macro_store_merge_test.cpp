/*
 * Checks a three-way merge of macro stores matched by name. MergeChangesFrom applies into ours
 * whatever theirs changed against base, and SaveStoreOver does the same against the store file on
 * disk. The tests tell the versions of a macro apart by its first event word.
 */
#include "macro/macro_store_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/macro_files.h"
#include "macro_fixtures.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

using test::Macro;

MacroStore StoreOf(std::initializer_list<KeyAssignmentRecord> macros) {
  MacroStore store;
  for (const KeyAssignmentRecord& macro : macros) store.Append(macro);
  return store;
}

// What each macro of a store plays, by name, in list order.
std::vector<std::pair<std::u16string, std::uint16_t>> Listing(const MacroStore& store) {
  std::vector<std::pair<std::u16string, std::uint16_t>> listing;
  // Event 0 stands for the whole macro, since each macro here has a single event.
  for (int i = 0; i < store.Count(); ++i) listing.emplace_back(store.Name(i), store.Slot(i).Function().Event(0));
  return listing;
}

TEST(MacroStoreMerge, TakesWhatTheOtherSideAddedOrChangedAndKeepsThisSidesWork) {
  const MacroStore base =
      StoreOf({Macro(u"Keep", {1}), Macro(u"TheyEdit", {2}), Macro(u"BothEdit", {3}), Macro(u"TheyDelete", {4})});
  const MacroStore theirs = StoreOf({Macro(u"Keep", {1}), Macro(u"TheyEdit", {20}), Macro(u"BothEdit", {30}),
                                     Macro(u"TheyAdd", {5}), Macro(u"BothAdd", {60})});
  MacroStore ours = StoreOf({Macro(u"Keep", {1}), Macro(u"TheyEdit", {2}), Macro(u"BothEdit", {33}),
                             Macro(u"TheyDelete", {4}), Macro(u"BothAdd", {66})});
  MergeChangesFrom(base, theirs, ours);
  // TheyEdit takes 20 because ours still matches base, while BothEdit keeps ours' 33. TheyDelete
  // stays, since their deletion is not applied. BothAdd keeps ours' 66, and TheyAdd is appended
  // after ours' macros.
  const std::vector<std::pair<std::u16string, std::uint16_t>> expected{
      {u"Keep", 1}, {u"TheyEdit", 20}, {u"BothEdit", 33}, {u"TheyDelete", 4}, {u"BothAdd", 66}, {u"TheyAdd", 5}};
  EXPECT_EQ(Listing(ours), expected);
}

TEST(MacroStoreMerge, SavingOverAFileAnotherProgramChangedKeepsItsMacro) {
  test::TempFolder folder;
  const MacroStore base = StoreOf({Macro(u"Mine", {1})});
  ASSERT_TRUE(SaveStore(folder.Path(), base).Ok());
  // The second save stands for another program adding "FromCli" to the file after base was saved.
  ASSERT_TRUE(SaveStore(folder.Path(), StoreOf({Macro(u"Mine", {1}), Macro(u"FromCli", {7})})).Ok());

  MacroStore ours = StoreOf({Macro(u"Mine", {2})});
  // base is the version ours started from, so the file's added macro is taken over while ours'
  // edit of "Mine" wins.
  ASSERT_TRUE(SaveStoreOver(folder.Path(), base, ours).Ok());
  MacroStore stored;
  ASSERT_TRUE(LoadStore(folder.Path(), stored).Ok());
  const std::vector<std::pair<std::u16string, std::uint16_t>> expected{{u"Mine", 2}, {u"FromCli", 7}};
  EXPECT_EQ(Listing(stored), expected);
  EXPECT_EQ(Listing(ours), expected) << "the list shown takes the other program's macro too";
}

}  // namespace
}  // namespace r36
