// The natives of veltra.speech.NativeNarrator. The object argument is never used.
#pragma once

#include <jni.h>

extern "C" {

// JNI spells an underscore in a Java name as _1, so __1init is the method _init; the JVM finds
// these functions by that spelling.
JNIEXPORT jboolean JNICALL Java_veltra_speech_NativeNarrator__1init(JNIEnv* env, jobject narrator);
JNIEXPORT void JNICALL Java_veltra_speech_NativeNarrator__1dispose(JNIEnv* env, jobject narrator);
JNIEXPORT void JNICALL Java_veltra_speech_NativeNarrator__1speak(JNIEnv* env, jobject narrator, jstring text);
// Unlike _speak, returns only when the text has been spoken or purged.
JNIEXPORT void JNICALL Java_veltra_speech_NativeNarrator__1speakWholeText(JNIEnv* env, jobject narrator, jstring text);
JNIEXPORT void JNICALL Java_veltra_speech_NativeNarrator__1setRate(JNIEnv* env, jobject narrator, jint rate);
JNIEXPORT void JNICALL Java_veltra_speech_NativeNarrator__1shutUp(JNIEnv* env, jobject narrator);

}
