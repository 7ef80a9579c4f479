/*
 * Expands one row of bits into one byte per bit, by one of two paths chosen afresh for each row.
 * bind must run before read, as it supplies the class to compare with and the ids both paths use.
 * The word path copies the row's longs into words_, a buffer that is kept between rows and only
 * grows, then unpacks them; the other path makes one Java call per bit.
 */
#include "BitSetRow.h"

#include <algorithm>
#include <cstring>

#include "JniBinding.h"
#include "JniFailures.h"

namespace {

constexpr uint32_t bitsPerWord = 64;

} // namespace

void BitSetRow::bind(JNIEnv* env, jclass bitSetClass, jmethodID getMethodId)
{
    bitSetClass_ = bitSetClass;
    getMethodId_ = getMethodId;
    wordsFieldId_ = bindOptionalField(env, bitSetClass, "words", "[J");
    // Looked up only once words is found, so a non-null wordsInUseFieldId_ alone tells read that
    // both fields are there.
    wordsInUseFieldId_ = wordsFieldId_ != nullptr ? bindOptionalField(env, bitSetClass, "wordsInUse", "I") : nullptr;
}

void BitSetRow::read(JNIEnv* env, jobject row, uint32_t size, unsigned char* out)
{
    bool plainBitSet = false;
    if (wordsInUseFieldId_ != nullptr) {
        const jclass rowClass = env->GetObjectClass(row);
        // Compares for the same class, not for an instance of it, so a subclass goes to readBits.
        plainBitSet = env->IsSameObject(rowClass, bitSetClass_) == JNI_TRUE;
    }
    if (plainBitSet)
        readWords(env, row, size, out);
    else
        readBits(env, row, size, out);
}

// Words at or beyond wordsInUse are zero in a BitSet, so only those in use
// and below size are fetched.
void BitSetRow::readWords(JNIEnv* env, jobject row, uint32_t size, unsigned char* out)
{
    const jint inUse = env->GetIntField(row, wordsInUseFieldId_);
    const jlongArray words = static_cast<jlongArray>(env->GetObjectField(row, wordsFieldId_));
    // Rounds up: a size of 130 needs (130 + 63) / 64 = 3 words.
    const uint32_t needed = (size + bitsPerWord - 1) / bitsPerWord;
    uint32_t count = 0;
    if (words) {
        const jsize length = env->GetArrayLength(words);
        count = std::min({needed, static_cast<uint32_t>(std::max<jint>(inUse, 0)), static_cast<uint32_t>(length)});
        // Keeps at least one element, even for a count of 0.
        if (words_.size() < count || words_.empty())
            words_.resize(std::max(count, 1u));
        env->GetLongArrayRegion(words, 0, static_cast<jsize>(count), words_.data());
    }

    for (uint32_t w = 0; w < needed; ++w) {
        const uint32_t first = w * bitsPerWord;
        // The last word may be partial: at size 130, word 2 starts at 128 and gives 2 bits.
        const uint32_t bits = std::min(bitsPerWord, size - first);
        // Words from count on are taken as 0, never from words_, which may still hold an earlier
        // row's values there.
        const uint64_t word = w < count ? static_cast<uint64_t>(words_[w]) : 0;
        if (word == 0) {
            std::memset(out + first, 0, bits);
            continue;
        }
        for (uint32_t b = 0; b < bits; ++b)
            out[first + b] = (word >> b) & 1u;
    }
}

void BitSetRow::readBits(JNIEnv* env, jobject row, uint32_t size, unsigned char* out)
{
    for (uint32_t j = 0; j < size; ++j) {
        const jboolean b = env->CallBooleanMethod(row, getMethodId_, static_cast<jint>(j));
        // Checked after each call, since JNI does not allow another call to Java while an
        // exception is pending.
        checkJniException(env, "Could not call BitSet.get()");
        out[j] = b == JNI_TRUE ? 1 : 0;
    }
}
