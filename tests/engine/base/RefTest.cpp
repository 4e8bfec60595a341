// Reference counting: the strong reference's assignments and the checks Ref keeps on in every
// build the team runs.

#include "engine/base/Assert.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

using engine::Ref;
using engine::RefPtr;

namespace {

// A singly linked list of Refs: each link owns the next through a RefPtr.
struct Link : Ref {
  explicit Link(int v) : value(v) {}
  int value;
  RefPtr<Link> next;
};

RefPtr<Link> chain(int length) {
  RefPtr<Link> head;
  for (int i = length; i >= 1; --i) {
    RefPtr<Link> link = RefPtr<Link>::adopt(new Link(i));
    link->next = std::move(head);
    head = std::move(link);
  }
  return head;
}

TEST(RefPtrTest, MoveAssigningFromAFieldOfTheOldObjectKeepsTheMovedObject) {
  long liveBefore = Ref::liveCount();
  RefPtr<Link> head = chain(3);
  // Dropping the old head frees the RefPtr being moved from; its pointer must be taken first.
  head = std::move(head->next);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->value, 2);
  EXPECT_EQ(head->referenceCount(), 1u);
  head = std::move(head->next);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->value, 3);
  EXPECT_EQ(Ref::liveCount(), liveBefore + 1);
  head = std::move(head->next);
  EXPECT_FALSE(head);
  EXPECT_EQ(Ref::liveCount(), liveBefore);
}

TEST(RefPtrTest, AssignmentsKeepCountsRightIncludingSelfAssignment) {
  long liveBefore = Ref::liveCount();
  RefPtr<Link> a = RefPtr<Link>::adopt(new Link(1));
  RefPtr<Link> b = a;
  EXPECT_EQ(a->referenceCount(), 2u);
  b = a;
  b = b.get();
  RefPtr<Link>& alias = b;
  b = std::move(alias);
  EXPECT_EQ(a->referenceCount(), 2u);
  b = nullptr;
  EXPECT_EQ(a->referenceCount(), 1u);
  a = RefPtr<Link>::adopt(new Link(2));
  EXPECT_EQ(a->value, 2);
  a.reset();
  EXPECT_EQ(Ref::liveCount(), liveBefore);
}

using EngineAssertDeathTest = ::testing::Test;

TEST_F(EngineAssertDeathTest, AFailedCheckStopsTheProgramNamingTheCheck) {
  int frames = 3;
  EXPECT_DEATH(ENGINE_ASSERT(frames < 0, "frames run backwards"),
               "frames run backwards.*frames < 0");
  // Deleting an object that others still retain leaves them dangling pointers.
  EXPECT_DEATH(
      {
        auto* link = new Link(1);
        link->retain();
        delete link;
      },
      "still retained");
}

}  // namespace
