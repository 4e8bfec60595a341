/*
 * Tests the building blocks that protect the profile's values: the keyed hash, a number kept
 * encoded in memory and a text kept encoded in memory. The hash is compared with published
 * answers. The two holders must give back what was set, while a search through their own bytes
 * must not find it in plain form.
 */
#include "data/ZNProfileSeal.h"
#include "data/ZNProtectedCounter.h"
#include "data/ZNProtectedString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Known answers of RFC 4231: short and long keys, and messages spanning several blocks.
TEST(ZNProfileSealTest, HmacSha256MatchesTheRfc4231Vectors) {
  struct Vector {
    std::string key;
    std::string message;
    std::string hex;
  };
  // Keys and messages are built as raw bytes by count and value. The keys of 131 bytes exceed the
  // 64-byte block of SHA-256, so they take the path in which the key is hashed first.
  const std::vector<Vector> vectors = {
      {std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {std::string(131, '\xaa'),
       "This is a test using a larger than block-size key and a larger than block-size data. "
       "The key needs to be hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const Vector& v : vectors) {
    EXPECT_EQ(ZNProfileSeal::hmacSha256Hex(v.key, v.message), v.hex) << v.message.substr(0, 20);
  }
}

// Slides a window of the pattern's size over the object's own bytes. It does not follow pointers,
// so text kept on the heap would go unnoticed, and a pattern larger than the object is never
// found.
template <class T>
bool bytesContain(const T& object, const void* pattern, size_t size) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&object);
  for (size_t i = 0; i + size <= sizeof(T); ++i) {
    if (std::memcmp(bytes + i, pattern, size) == 0) return true;
  }
  return false;
}

// A memory editor looks for the number the screen shows, then for what it turns into.
TEST(ZNProfileSealTest, CounterNeverHoldsItsValueInPlainForm) {
  ZNProtectedCounter counter;
  const int money = 123456789;
  counter.set(money);
  ASSERT_EQ(counter.get(), money);
  EXPECT_FALSE(bytesContain(counter, &money, sizeof money));

  std::vector<unsigned char> before(sizeof counter);
  std::memcpy(before.data(), &counter, sizeof counter);
  counter.set(money);
  EXPECT_NE(std::memcmp(before.data(), &counter, sizeof counter), 0)
      << "setting the same value again must change its encoding";

  counter.add(-200000000LL);
  EXPECT_EQ(counter.get(), money - 200000000);
  // 123456789 - 200000000 = -76543211, and adding ten billion gives 9923456789, far above the int
  // range. The sum must be formed in a wider type and then held at 2147483647, not wrap round.
  counter.add(10000000000LL);
  EXPECT_EQ(counter.get(), 2147483647) << "adding stops at the end of the range";
}

TEST(ZNProfileSealTest, TextIsKeptEncodedAndReadsBack) {
  // Declared before the text that is built on it, so it is also destroyed after it.
  ZNProfileSeal seal;
  ZNProtectedString text(seal, "unused");
  text.set("00_10_23");  // short enough to sit inside the object itself
  EXPECT_EQ(text.get(), "00_10_23");
  EXPECT_FALSE(bytesContain(text, "00_10_23", 8));
  text.set("01_11_20_30_40_50");
  EXPECT_EQ(text.get(), "01_11_20_30_40_50");
}

}  // namespace
