#include "game/indicators/SerializableObservableCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every event with the count its handler saw.
struct Recorder {
    std::vector<std::string> seen;
    void Track(SerializableObservableCollection<int>& c) {
        c.ItemAdded.Subscribe(this, [this, &c](int v) { seen.push_back("+" + std::to_string(v) + "/" + std::to_string(c.Count())); });
        c.ItemRemoved.Subscribe(this + 1, [this, &c](int v) { seen.push_back("-" + std::to_string(v) + "/" + std::to_string(c.Count())); });
    }
};

std::vector<int> Items(const SerializableObservableCollection<int>& c) {
    std::vector<int> out;
    for (int v : c) out.push_back(v);
    return out;
}

}  // namespace

TEST(ObservableCollection, AnItemAddedTwiceIsHeldTwiceAndOneRemoveTakesTheFirstOnly) {
    SerializableObservableCollection<int> c;
    Recorder r;
    r.Track(c);
    c.Add(7);
    c.Add(3);
    c.Add(7);
    EXPECT_TRUE(c.Remove(7));
    EXPECT_EQ(Items(c), (std::vector<int>{3, 7})) << "the first 7 went, the later one stays";
    EXPECT_EQ(c.Count(), 2);
    // Handlers run after the change: an addition sees the new count, a removal the count after it.
    EXPECT_EQ(r.seen, (std::vector<std::string>{"+7/1", "+3/2", "+7/3", "-7/2"}));
}

TEST(ObservableCollection, RemovingAnItemNotHeldReturnsFalseAndRaisesNothing) {
    SerializableObservableCollection<int> c(std::vector<int>{1});
    Recorder r;
    r.Track(c);
    EXPECT_FALSE(c.Remove(2));
    EXPECT_EQ(c.Count(), 1);
    EXPECT_TRUE(r.seen.empty());
}

TEST(ObservableCollection, InitialItemsCountAndEnumerateButWereNeverAnnounced) {
    // As scene data gives them: present from the start, no event at any time.
    SerializableObservableCollection<int> c(std::vector<int>{4, 5});
    Recorder r;
    r.Track(c);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(Items(c), (std::vector<int>{4, 5}));
    c.Add(6);  // without subscribers this would only append; here it is told
    EXPECT_EQ(r.seen, (std::vector<std::string>{"+6/3"}));

    SerializableObservableCollection<int> quiet;
    quiet.Add(1);
    EXPECT_EQ(Items(quiet), (std::vector<int>{1}));
}

TEST(ObservableCollection, TheEnumeratorWalksInOrderAndRefusesToGoOnAfterAChange) {
    SerializableObservableCollection<int> c(std::vector<int>{1, 2, 3});
    auto e = c.GetEnumerator();
    std::vector<int> walked;
    while (e.MoveNext()) walked.push_back(e.Current());
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 3}));

    using Changed = SerializableObservableCollection<int>::CollectionChangedError;
    auto removing = c.GetEnumerator();
    ASSERT_TRUE(removing.MoveNext());
    c.Remove(1);
    EXPECT_THROW(removing.MoveNext(), Changed);
    // A range loop whose body adds fails on its next step instead of reading moved storage.
    EXPECT_THROW(
        {
            for (int v : c) c.Add(v);
        },
        Changed);
}

TEST(ObservableCollection, ACopyTakesTheItemsButNotTheSubscribers) {
    SerializableObservableCollection<int> original(std::vector<int>{9});
    Recorder r;
    r.Track(original);
    SerializableObservableCollection<int> copy = original;
    copy.Add(1);
    copy.Remove(9);
    EXPECT_TRUE(r.seen.empty());
    EXPECT_EQ(Items(copy), (std::vector<int>{1}));
    EXPECT_EQ(Items(original), (std::vector<int>{9}));

    // Assigning over a collection keeps the subscribers it had.
    SerializableObservableCollection<int> target;
    Recorder t;
    t.Track(target);
    target = original;
    target.Add(2);
    EXPECT_EQ(t.seen, (std::vector<std::string>{"+2/2"}));
}
