/*
 * Ends the process with -1 after printing the reason, on standard output for a pending Java
 * exception and on standard error otherwise.
 */
#include "JniFailures.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

void checkJniException(JNIEnv* env, const char* message)
{
    jthrowable pending = env->ExceptionOccurred();
    if (pending == nullptr)
        return;
    std::cout << "Exception occurred!!!" << std::endl;
    std::cout << message << std::endl;
    env->ExceptionDescribe();
    std::exit(-1);
}

void fatalError(const char* message)
{
    std::cerr << message << std::endl;
    std::exit(-1);
}
