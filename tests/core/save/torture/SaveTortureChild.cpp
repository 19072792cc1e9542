// Loads the save in a folder and then saves ever newer iterations until it is
// killed. After each save that reached the disk it writes the iteration number
// (4 bytes) to the descriptor it was given, so the parent knows what was confirmed.
#include "TortureRecord.h"

#include "core/save/SaveManager.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER CONFIRM_FD\n", argv[0]);
        return 2;
    }
    const int confirm = std::atoi(argv[2]);
    SaveManager manager(argv[1]);
    manager.LoadGame();

    int k = 0;
    std::string why;
    // The parent seeds the folder, so a new player here means the save was lost.
    if (manager.runFirstTime) {
        std::fprintf(stderr, "child: no save found in %s\n", argv[1]);
        return 1;
    }
    if (!TortureRecord::Check(manager.State(), k, why)) {
        std::fprintf(stderr, "child: %s\n", why.c_str());
        return 1;
    }
    // Saves as the game does after a meal, on the writer thread, and confirms an
    // iteration only once the writer reports it on disk.
    for (;;) {
        if (manager.WaitForSaves() && write(confirm, &k, sizeof k) != static_cast<ssize_t>(sizeof k))
            return 1;
        TortureRecord::Encode(manager.State(), ++k);
        manager.SaveGameInBackground();
    }
}
