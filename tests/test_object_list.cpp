#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/object_list.h"

namespace {

// A list entry that counts its own destruction and compares equal to every other entry, so only
// identity can tell two of them apart.
struct Thing {
    Thing(int id, int* destroyed) : id(id), destroyed(destroyed) {}
    ~Thing() { ++*destroyed; }
    bool operator==(const Thing&) const { return true; }

    int id;
    int* destroyed;
    std::string trail = "new";
    std::vector<int> scratch;
};

class ObjectListTest : public ::testing::Test {
   protected:
    // Adds things with ids first, first + 1, ...; returns them in creation order.
    std::vector<Thing*> addThings(int count, int first = 0) {
        std::vector<Thing*> added;
        for (int id = first; id < first + count; ++id) {
            added.push_back(&list.add(std::make_unique<Thing>(id, &destroyed)));
        }
        return added;
    }

    std::vector<int> ids() {
        std::vector<int> seen;
        list.forEach([&](Thing& thing) { seen.push_back(thing.id); });
        return seen;
    }

    int destroyed = 0;
    ObjectList<Thing> list;
};

TEST_F(ObjectListTest, KeepsCreationOrderAndCount) {
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.last(), nullptr);
    const std::vector<Thing*> things = addThings(4);

    EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list.count(), 4u);
    EXPECT_FALSE(list.empty());
    EXPECT_EQ(list.last(), things[3]);
}

TEST_F(ObjectListTest, AddReturnsTheVeryObjectHandedIn) {
    auto owned = std::make_unique<Thing>(7, &destroyed);
    const Thing* handedIn = owned.get();
    Thing& added = list.add(std::move(owned));
    EXPECT_EQ(&added, handedIn);
    EXPECT_EQ(list.last(), handedIn);
    EXPECT_EQ(destroyed, 0);
}

TEST_F(ObjectListTest, RemovesByIdentityNotEquality) {
    const std::vector<Thing*> things = addThings(3);
    list.remove(things[1]);

    EXPECT_EQ(ids(), (std::vector<int>{0, 2}));
    EXPECT_EQ(list.count(), 2u);
    EXPECT_EQ(destroyed, 1);  // outside a walk the object goes at once
}

TEST_F(ObjectListTest, RemovingAnAbsentObjectDoesNothing) {
    const std::vector<Thing*> things = addThings(3);
    int strangerDestroyed = 0;
    const Thing stranger(1, &strangerDestroyed);  // equal to everything, but not in the list

    list.remove(&stranger);
    list.remove(nullptr);
    list.remove(things[0]);
    list.remove(things[0]);  // already gone

    EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.count(), 2u);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ObjectListTest, LastIsTheNewestObjectStillThere) {
    const std::vector<Thing*> things = addThings(3);
    list.remove(things[2]);
    EXPECT_EQ(list.last(), things[1]);
    list.remove(things[0]);
    EXPECT_EQ(list.last(), things[1]);
    list.remove(things[1]);
    EXPECT_EQ(list.last(), nullptr);
    EXPECT_TRUE(list.empty());
}

TEST_F(ObjectListTest, ClearFreesEverything) {
    addThings(3);
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.last(), nullptr);
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(ids().empty());
}

TEST_F(ObjectListTest, ListFreesItsObjectsWhenItGoes) {
    int gone = 0;
    {
        ObjectList<Thing> local;
        local.add(std::make_unique<Thing>(0, &gone));
        local.add(std::make_unique<Thing>(1, &gone));
    }
    EXPECT_EQ(gone, 2);
}

// The object being updated takes itself out and then keeps using its own fields, as a present
// does when it lands. Under AddressSanitizer a free during the walk would be a use after free.
TEST_F(ObjectListTest, ObjectThatRemovesItselfKeepsWorkingUntilTheWalkEnds) {
    const std::vector<Thing*> things = addThings(3);
    std::vector<int> destroyedAfterOwnRemoval;

    list.forEach([&](Thing& thing) {
        if (thing.id != 1) return;
        list.remove(&thing);
        thing.trail += " landed and wrote its own fields";
        thing.scratch.assign(64, thing.id);
        destroyedAfterOwnRemoval.push_back(destroyed);
        EXPECT_EQ(thing.scratch.back(), 1);
        EXPECT_EQ(list.count(), 2u);
        EXPECT_EQ(list.last(), things[2]);
    });

    EXPECT_EQ(destroyedAfterOwnRemoval, std::vector<int>{0});
    EXPECT_EQ(destroyed, 1);  // freed once the walk is over
    EXPECT_EQ(ids(), (std::vector<int>{0, 2}));
}

TEST_F(ObjectListTest, EveryObjectMayRemoveItselfInOneWalk) {
    addThings(5);
    std::vector<int> visited;
    list.forEach([&](Thing& thing) {
        list.remove(&thing);
        thing.trail.append(100, 'x');  // touches the removed object's own memory
        visited.push_back(thing.id);
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.last(), nullptr);
    EXPECT_EQ(destroyed, 5);
}

// A walk inside a walk (a sleigh asking about all presents while presents are updated): nothing
// is freed until the outermost walk is over.
TEST_F(ObjectListTest, NestedWalkFreesOnlyWhenTheOutermostWalkEnds) {
    addThings(3);
    std::vector<int> outerVisits;
    list.forEach([&](Thing& outer) {
        outerVisits.push_back(outer.id);
        if (outer.id != 0) return;
        list.forEach([&](Thing& inner) {
            if (inner.id == 0 || inner.id == 1) list.remove(&inner);
        });
        EXPECT_EQ(destroyed, 0);
        outer.trail.append(100, 'y');  // outer took itself out in the inner walk
    });
    EXPECT_EQ(outerVisits, (std::vector<int>{0, 2}));
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(ids(), (std::vector<int>{2}));
}

// Entries taken out during a walk: every entry still in the list when the walk reaches it is
// visited exactly once, in order, whatever else went before.
struct RemovalCase {
    const char* name;
    int removeAtId;              // while visiting this id...
    std::vector<int> toRemove;   // ...take out these ids
    std::vector<int> visits;     // ids the walk visits
    std::vector<int> remaining;  // ids in the list afterwards
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

class ObjectListRemovalDuringWalk : public ObjectListTest,
                                    public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(ObjectListRemovalDuringWalk, VisitsEveryRemainingEntryOnce) {
    const RemovalCase& c = GetParam();
    const std::vector<Thing*> things = addThings(6);
    std::vector<int> visits;
    list.forEach([&](Thing& thing) {
        visits.push_back(thing.id);
        if (thing.id != c.removeAtId) return;
        for (const int id : c.toRemove) list.remove(things[id]);
        EXPECT_EQ(destroyed, 0);
    });

    EXPECT_EQ(visits, c.visits);
    EXPECT_EQ(ids(), c.remaining);
    EXPECT_EQ(list.count(), c.remaining.size());
    EXPECT_EQ(destroyed, static_cast<int>(6 - c.remaining.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectListRemovalDuringWalk,
    ::testing::Values(RemovalCase{"EarlierEntries", 3, {0, 1}, {0, 1, 2, 3, 4, 5}, {2, 3, 4, 5}},
                      RemovalCase{"NextEntry", 2, {3}, {0, 1, 2, 4, 5}, {0, 1, 2, 4, 5}},
                      RemovalCase{"SelfAndNeighbours", 2, {1, 2, 3}, {0, 1, 2, 4, 5}, {0, 4, 5}},
                      RemovalCase{"LastEntry", 0, {5}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
                      RemovalCase{"EveryOtherEntry", 0, {0, 2, 4}, {0, 1, 3, 5}, {1, 3, 5}},
                      RemovalCase{"SameEntryTwice", 1, {4, 4}, {0, 1, 2, 3, 5}, {0, 1, 2, 3, 5}},
                      RemovalCase{"AllEntries", 1, {0, 1, 2, 3, 4, 5}, {0, 1}, {}}),
    [](const ::testing::TestParamInfo<RemovalCase>& info) { return info.param.name; });

TEST_F(ObjectListTest, ClearDuringAWalkEndsTheVisitsAndFreesAfterwards) {
    addThings(4);
    std::vector<int> visits;
    list.forEach([&](Thing& thing) {
        visits.push_back(thing.id);
        if (thing.id == 1) {
            list.clear();
            EXPECT_TRUE(list.empty());
            EXPECT_EQ(list.last(), nullptr);
            thing.trail.append(100, 'z');
        }
    });
    EXPECT_EQ(visits, (std::vector<int>{0, 1}));
    EXPECT_EQ(destroyed, 4);
    EXPECT_TRUE(ids().empty());
}

TEST_F(ObjectListTest, AddingAfterAWalkWithRemovalsKeepsOrder) {
    const std::vector<Thing*> things = addThings(3);
    list.forEach([&](Thing& thing) {
        if (thing.id == 0) list.remove(&thing);
    });
    addThings(2, 10);
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 10, 11}));
    EXPECT_EQ(list.last()->id, 11);
    list.remove(things[2]);
    EXPECT_EQ(ids(), (std::vector<int>{1, 10, 11}));
}

}  // namespace
