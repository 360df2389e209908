// The marker program "DiskferryFlag.com": the last line of a script starts it,
// and its appearance in the process list tells Diskferry the script has
// reached its end. It does nothing and stays until it is killed.

#include <unistd.h>

int main()
{
    for (;;)
        ::pause();
}
