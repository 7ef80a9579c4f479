/*
 * Checks when references are taken and dropped, and that the last drop deletes the object. Counted
 * adds its deletion to an int owned by the test, which can still be read once the object is gone.
 * The last two tests turn to haptic shapes: one follows a shape's clean-up callback through the
 * death of the constraint that holds it, the other looks for the lock around its count.
 */
#include <HAPI/HapticLineSet.h>
#include <HAPI/HapticShapeConstraint.h>

#include <H3DUtil/AutoRef.h>
#include <H3DUtil/AutoRefVector.h>
#include <H3DUtil/RefCountedClass.h>

#include <gtest/gtest.h>

namespace {

struct Counted : H3DUtil::RefCountedClass {
    explicit Counted(int* deleted, bool lock = false) : H3DUtil::RefCountedClass(lock), deleted(deleted) {}
    ~Counted() override { ++*deleted; }
    void initialize() override
    {
        ++initialized;
        H3DUtil::RefCountedClass::initialize();
    }
    unsigned count() const { return ref_count; }
    int* deleted;
    int initialized = 0;
};

// An object that owns another, to check reset() takes the new one before dropping the old.
struct Owner : Counted {
    Owner(int* deleted, Counted* child) : Counted(deleted), child(child) {}
    H3DUtil::AutoRef<Counted> child;
};

int cleanUps = 0;
// The data pointer is the address of the counter itself, which lets the callback check that it
// gets back what the shape was given.
void cleanUp(void* data)
{
    ++cleanUps;
    EXPECT_EQ(&cleanUps, data);
}

} // namespace

TEST(AutoRef, CountStartsAtZeroAndTheLastReferenceDeletes)
{
    int deleted = 0;
    Counted* c = new Counted(&deleted, true);
    EXPECT_EQ(0u, c->count());
    {
        H3DUtil::AutoRef<Counted> a(c);
        // A base constructor cannot reach the override in Counted, so this one call comes from
        // taking the first reference.
        EXPECT_EQ(1, c->initialized);
        H3DUtil::AutoRef<Counted> b(a);
        EXPECT_EQ(2u, c->count());
        b.reset();
        EXPECT_EQ(1u, c->count());
        EXPECT_EQ(nullptr, b.get());
    }
    EXPECT_EQ(1, deleted);
}

TEST(AutoRef, ResetToAnObjectOwnedByTheOldOneKeepsIt)
{
    int deleted = 0;
    Counted* child = new Counted(&deleted);
    H3DUtil::AutoRef<Counted> holder(new Owner(&deleted, child));
    // The owner holds the only reference to the child. Dropping the owner first would take the
    // child from 1 to 0 and delete it; taking the child first makes it go 1, 2, 1.
    holder.reset(child);
    EXPECT_EQ(1, deleted); // the owner only
    EXPECT_EQ(child, holder.get());
    EXPECT_EQ(1u, child->count());
}

TEST(AutoRefVector, HoldsOneReferencePerElement)
{
    int deleted = 0;
    Counted* a = new Counted(&deleted);
    Counted* b = new Counted(&deleted);
    H3DUtil::AutoRefVector<Counted> v;
    v.push_back(a);
    v.push_back(b);
    {
        H3DUtil::AutoRefVector<Counted> copy(v);
        EXPECT_EQ(2u, a->count());
        v = copy; // self-overlapping assignment keeps both alive
        EXPECT_EQ(2u, a->count());
    }
    // The copy is gone by now, so v holds the last reference and erasing deletes a.
    v.erase(a);
    EXPECT_EQ(1, deleted);
    v.clear();
    EXPECT_EQ(2, deleted);
}

TEST(AutoRef, ACopiedObjectHasItsOwnCount)
{
    int deleted = 0;
    Counted original(&deleted, true);
    // Raises the count to 1, so a copied count would show. It is not dropped again, because
    // reaching 0 would delete an object that lives on the stack.
    original.ref();
    Counted copy(original);
    EXPECT_EQ(0u, copy.count());
    original.setManualInitialize(true); // no effect on a copy made before
    EXPECT_FALSE(copy.getManualInitialize());
}

TEST(HapticShapeConstraint, OwnsItsShapeWhichRunsItsCleanUpWhenItDies)
{
    cleanUps = 0;
    HAPI::HapticLineSet* shape = new HAPI::HapticLineSet(std::vector<HAPI::Collision::LineSegment>(), nullptr,
                                                         HAPI::Collision::FRONT_AND_BACK, &cleanUps, -1, cleanUp);
    {
        // The constraint is the only holder of the shape, so the end of this block takes both
        // down.
        H3DUtil::AutoRef<HAPI::HAPIForceEffect> effect(new HAPI::HapticShapeConstraint(shape, 100.0));
        EXPECT_EQ(0, cleanUps);
    }
    EXPECT_EQ(1, cleanUps);
}

// As in HAPI, a shape counts its references under a lock of its own: the haptics
// thread drops the effects that hold it while the application may hold it too.
TEST(HAPIHapticShape, CountsItsReferencesUnderALock)
{
    struct LockProbe : HAPI::HapticLineSet {
        LockProbe() : HAPI::HapticLineSet(std::vector<HAPI::Collision::LineSegment>{}, nullptr) {}
        bool locked() const { return ref_count_lock_pointer != nullptr; }
    };
    EXPECT_TRUE(LockProbe().locked());
}
