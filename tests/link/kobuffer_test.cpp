/*
 * Tests KoBuffer, a growable byte store with a readCursor and writeEnd inside storage, plus a
 * capacity and a growthStep. Alloc(n) makes room for n more bytes past writeEnd, or rewinds both
 * cursors when n is zero. Read appends bytes taken from an input stream, and Write sends the bytes
 * from readCursor to writeEnd. The tests check how growth is sized, that bytes and cursor offsets
 * survive reallocation, stream failures, copying, and the exception thrown when an allocation
 * cannot be made.
 */
#include "toolchain/link/kobuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "support/koerror.h"

namespace {

// Alloc must come first because it may move storage; only then is writeEnd valid for the copy.
void Append(KoBuffer& b, const char* bytes, uint32_t n) {
    b.Alloc(n);
    std::memcpy(b.writeEnd, bytes, n);
    b.writeEnd += n;
}

TEST(KoBufferTest, GrowthFollowsTheStep) {
    struct Case {
        uint32_t step, request, capacity;
    } cases[] = {{0, 20, 110}, {64, 20, 154}, {0, 10, 100}, {64, 5, 100}, {7, 11, 104}};
    for (const Case& c : cases) {
        KoBuffer b(100, 0);
        Append(b, std::string(90, 'x').data(), 90);
        b.growthStep = c.step;
        uint8_t* before = b.storage;
        b.Alloc(c.request);
        EXPECT_EQ(b.capacity, c.capacity) << c.step << "/" << c.request;
        EXPECT_EQ(b.Used(), 90u);
        // A request that fits must not move storage.
        if (c.capacity == 100) {
            EXPECT_EQ(b.storage, before);
        }
        EXPECT_EQ(b.storage[89], 'x');
    }
}

// Alloc(0) rewinds both cursors to the start of storage but keeps the block, so appending
// afterwards reuses the same memory.
TEST(KoBufferTest, AllocZeroEmptiesAndKeepsStorage) {
    KoBuffer b(1024, 8192);
    EXPECT_EQ(b.capacity, 1024u);
    EXPECT_EQ(b.growthStep, 8192u);
    Append(b, "abc", 3);
    b.readCursor += 1;
    uint8_t* storage = b.storage;
    b.Alloc(0);
    EXPECT_EQ(b.capacity, 1024u);
    EXPECT_EQ(b.writeEnd, storage);
    EXPECT_EQ(b.readCursor, storage);
    Append(b, "de", 2);
    EXPECT_EQ(b.storage, storage);
}

// Growing past the default size keeps the old bytes and the readCursor offset of 2.
TEST(KoBufferTest, GrowthKeepsBytesAndCursor) {
    KoBuffer b;
    Append(b, "hello", 5);
    b.readCursor += 2;
    Append(b, std::string(5000, 'y').data(), 5000);
    EXPECT_EQ(std::memcmp(b.storage, "hello", 5), 0);
    EXPECT_EQ(b.readCursor - b.storage, 2);
    EXPECT_EQ(b.Used(), 5005u);
}

TEST(KoBufferTest, ReadAndWrite) {
    std::istringstream in("0123456789");
    KoBuffer b;
    ASSERT_TRUE(b.Read(in, 4));
    ASSERT_TRUE(b.Read(in, 0));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b.storage), b.Used()), "0123");
    // Fewer bytes left than asked: false, nothing stored.
    EXPECT_FALSE(b.Read(in, 10));
    EXPECT_EQ(b.Used(), 4u);
    // A negative count fails too.
    EXPECT_FALSE(b.Read(in, -1));
    // A stream left at its end fails any further read, even of no bytes.
    EXPECT_FALSE(b.Read(in, 0));
    std::istringstream exact("abc");
    KoBuffer whole;
    EXPECT_TRUE(whole.Read(exact, 3)) << "reading exactly the last bytes succeeds";
    // peek at the end sets eof, after which even a read of zero bytes fails.
    exact.peek();
    EXPECT_FALSE(whole.Read(exact, 0));
    EXPECT_EQ(whole.Used(), 3u);

    std::ostringstream out;
    b.readCursor += 1;
    ASSERT_TRUE(b.Write(out));
    EXPECT_EQ(out.str(), "123");
    EXPECT_EQ(b.readCursor, b.writeEnd);
    // Nothing left to write: true with a good stream.
    EXPECT_TRUE(b.Write(out));
    EXPECT_EQ(out.str(), "123");

    std::ostringstream bad;
    bad.setstate(std::ios::badbit);
    b.readCursor = b.storage;
    // A failed write leaves readCursor where it was, so the bytes can be sent again.
    EXPECT_FALSE(b.Write(bad));
    EXPECT_EQ(b.readCursor, b.storage);
}

TEST(KoBufferTest, LargeReadFromAShortStreamStoresNothing) {
    std::istringstream in(std::string(3000000, 'z'));
    KoBuffer b;
    Append(b, "ab", 2);
    // The stream holds only 3000000 bytes, so the request fails and the two bytes already stored
    // stay as they were.
    EXPECT_FALSE(b.Read(in, 2000000000));
    EXPECT_EQ(b.Used(), 2u);
    std::istringstream again(std::string(3000000, 'z'));
    ASSERT_TRUE(b.Read(again, 2500000));
    EXPECT_EQ(b.Used(), 2500002u);
    EXPECT_EQ(b.storage[2500001], 'z');
}

// Assignment and copying take every stored byte from storage onward, not only those after
// readCursor. They reset readCursor to storage and carry growthStep over. Self-assignment keeps
// the contents.
TEST(KoBufferTest, AssignmentCopiesAllStoredBytes) {
    KoBuffer a(16, 32);
    Append(a, "abcdef", 6);
    a.readCursor += 4;
    KoBuffer b;
    Append(b, "zz", 2);
    b = a;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b.storage), b.Used()), "abcdef");
    EXPECT_EQ(b.readCursor, b.storage);
    EXPECT_EQ(b.growthStep, 32u);
    KoBuffer c(a);
    EXPECT_EQ(c.Used(), 6u);
    KoBuffer& same = b;
    b = same;
    EXPECT_EQ(b.Used(), 6u);
    KoBuffer empty;
    b = empty;
    EXPECT_EQ(b.Used(), 0u);
}

// A request of UINT32_MAX cannot be met. It throws KoError and leaves the buffer with no storage
// and zero capacity.
TEST(KoBufferTest, ImpossibleGrowthRaises501AndEmpties) {
    KoBuffer b;
    Append(b, "abc", 3);
    try {
        b.Alloc(UINT32_MAX);
        FAIL() << "no exception";
    } catch (const KoError& e) {
        EXPECT_STREQ(e.what(), "Could not allocate memory!");
    }
    EXPECT_EQ(b.storage, nullptr);
    EXPECT_EQ(b.capacity, 0u);
    EXPECT_EQ(b.Used(), 0u);
}

}  // namespace
