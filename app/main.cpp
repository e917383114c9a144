// Placeholder entry point until the application shell is built.
#include <cstdio>

int main()
{
    std::puts("Zenvora version 1.0");
    return 0;
}
