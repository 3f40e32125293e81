/*
 * Makes each object with plain system calls: a valid file stretched to size, or a bound socket
 * whose open descriptor passes to the caller.
 */
#include "tests/support/hostile_files.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "tests/support/fixture.h"

void WriteSparse(const std::filesystem::path& file, std::uintmax_t size, bool lineFile)
{
    const Network network;
    WriteBytes(file, lineFile ? LineFileBytes(network) : StopFileBytes(network));
    std::filesystem::resize_file(file, size);
}

int MakeSocket(const std::filesystem::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    // The name needs room for its terminating zero, hence >=. A failed socket call also lands
    // here, with no descriptor to close.
    if (fd < 0 || name.size() >= sizeof address.sun_path) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}
