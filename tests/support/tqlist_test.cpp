#include "support/TqList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> Elements(const TqList<int>& list)
{
    std::vector<int> values;
    for (int* value : list)
        values.push_back(*value);
    return values;
}

// The backward links must mirror the forward ones.
std::vector<int> ElementsBackwards(const TqList<int>& list)
{
    std::vector<int> values;
    for (const TqListNode* node = list.tail; node; node = node->prev)
        values.push_back(*TqList<int>::ElementOf(node));
    return values;
}

struct Counted {
    explicit Counted(int& deletions) : deletions(deletions) {}
    virtual ~Counted() { ++deletions; }
    int& deletions;
};

} // namespace

class TqListRemoveTest : public ::testing::Test {
protected:
    TqListRemoveTest()
    {
        for (int& value : values)
            list.Append(&value);
    }
    int values[3] = {1, 2, 3};
    TqList<int> list;
};

TEST_F(TqListRemoveTest, HeadKeepsTailAndLinks)
{
    EXPECT_EQ(list.Remove(&values[0]), &values[0]);
    EXPECT_EQ(Elements(list), (std::vector<int>{2, 3}));
    EXPECT_EQ(ElementsBackwards(list), (std::vector<int>{3, 2}));
    EXPECT_EQ(list.head->prev, nullptr);
}

TEST_F(TqListRemoveTest, TailKeepsHeadAndLinks)
{
    EXPECT_EQ(list.Remove(&values[2]), &values[2]);
    EXPECT_EQ(Elements(list), (std::vector<int>{1, 2}));
    EXPECT_EQ(ElementsBackwards(list), (std::vector<int>{2, 1}));
    EXPECT_EQ(list.tail->next, nullptr);
}

TEST_F(TqListRemoveTest, MiddleRelinksNeighbours)
{
    list.Remove(&values[1]);
    EXPECT_EQ(Elements(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(ElementsBackwards(list), (std::vector<int>{3, 1}));
}

TEST_F(TqListRemoveTest, UnlistedElementChangesNothing)
{
    int other = 1; // equal value, different object
    EXPECT_EQ(list.Remove(&other), nullptr);
    EXPECT_EQ(Elements(list), (std::vector<int>{1, 2, 3}));
}

TEST(TqListTest, RemovingOnlyElementEmptiesList)
{
    int value = 7;
    TqList<int> list;
    list.Append(&value);
    EXPECT_EQ(list.Remove(&value), &value);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
}

TEST(TqListTest, SameObjectTwiceActsOnNodeNearerHead)
{
    int a = 1, b = 2;
    TqList<int> list;
    list.Append(&a);
    list.Append(&b);
    list.Append(&a);
    EXPECT_EQ(list.Find(&a), list.head);
    list.Remove(&a);
    EXPECT_EQ(Elements(list), (std::vector<int>{2, 1}));
}

TEST(TqListTest, PlainListLeavesElementsOwningListDeletesEachOnce)
{
    int deletions = 0;
    Counted kept(deletions);
    {
        TqList<Counted> list;
        list.Append(&kept);
    }
    EXPECT_EQ(deletions, 0);
    {
        TqDList<Counted> owning;
        owning.Append(new Counted(deletions));
        owning.Append(nullptr);
        owning.Append(new Counted(deletions));
    }
    EXPECT_EQ(deletions, 2);
}
