// trbdat: builds the timetable files from a readable description and back.
#include <cstdio>

int main()
{
    std::fputs("trbdat: not yet able to do anything\n", stderr);
    return 1;
}
