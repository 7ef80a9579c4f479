#pragma once
#include <jni.h>

#include <cstdint>
#include <vector>

// Reads one row of an edge's adjacency matrix (a java.util.BitSet) into bytes.
//
// A row whose class is exactly java.util.BitSet is read in one go from its
// words: reading them runs no Java code, so it cannot be told from asking
// every bit. A row of any other class (a subclass may override get, or throw)
// is asked bit by bit through its own get, as Java would see it.
class BitSetRow {
public:
    // Binds the words of java.util.BitSet. A JDK whose BitSet keeps its bits
    // otherwise leaves every row to get.
    void bind(JNIEnv* env, jclass bitSetClass, jmethodID getMethodId);

    // out[j] = 1 when bit j is set, else 0, for j below size; bits at or beyond
    // size are never asked for. Makes at most maxLocalRefs local references and
    // leaves them to the caller's local frame.
    void read(JNIEnv* env, jobject row, uint32_t size, unsigned char* out);
    static constexpr int maxLocalRefs = 2;

private:
    void readWords(JNIEnv* env, jobject row, uint32_t size, unsigned char* out);
    void readBits(JNIEnv* env, jobject row, uint32_t size, unsigned char* out);

    jclass bitSetClass_ = nullptr;
    jmethodID getMethodId_ = nullptr;
    jfieldID wordsFieldId_ = nullptr;
    jfieldID wordsInUseFieldId_ = nullptr;
    std::vector<jlong> words_;
};
