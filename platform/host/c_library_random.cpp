// The C library's rand and srand as the desktop's C library (GNU libc) has
// them, for hosts whose C library has its own (the browser's, Windows'):
// the demo's discs draw their colours and wobbles from rand, so the same
// seed gives them the same frames as the desktop build and the headless
// renderer. Such a host builds this file into its own library.
//
// The generator is an additive feedback generator over 31 words:
// r[i] = r[i - 31] + r[i - 3] (mod 2^32), each result r[i] / 2. Seeding
// fills the words with a multiplicative congruential sequence and discards
// the first 310 results.
#include <array>
#include <cstdint>

namespace {

constexpr int kDegree = 31;
constexpr int kSeparation = 3;
constexpr int kDiscarded = 10 * kDegree;

class FeedbackGenerator {
public:
    FeedbackGenerator() { Seed(1); }

    void Seed(unsigned seed) {
        if (seed == 0) seed = 1;
        m_words[0] = std::uint32_t(seed);
        // r[i] = 16807 r[i - 1] mod (2^31 - 1), from the seed read as a
        // signed 32-bit word, without overflowing 31 bits.
        std::int32_t word = std::int32_t(seed);
        for (int i = 1; i < kDegree; ++i) {
            const std::int32_t hi = word / 127773;
            const std::int32_t lo = word % 127773;
            word = 16807 * lo - 2836 * hi;
            if (word < 0) word += 2147483647;
            m_words[i] = std::uint32_t(word);
        }
        m_front = kSeparation;
        m_rear = 0;
        for (int i = 0; i < kDiscarded; ++i) Next();
    }

    int Next() {
        m_words[m_front] += m_words[m_rear];
        const int result = int(m_words[m_front] >> 1);
        m_front = (m_front + 1) % kDegree;
        m_rear = (m_rear + 1) % kDegree;
        return result;
    }

private:
    std::array<std::uint32_t, kDegree> m_words{};
    int m_front = kSeparation;
    int m_rear = 0;
};

FeedbackGenerator& Generator() {
    static FeedbackGenerator generator;
    return generator;
}

}  // namespace

extern "C" {

int rand() { return Generator().Next(); }

void srand(unsigned seed) { Generator().Seed(seed); }
}
