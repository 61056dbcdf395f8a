#include <cstdio>

int main()
{
    std::fputs("Brennwerk 2.06d2\n", stdout);
    return 0;
}
