/*
 * Reads and writes the two forms of a feed input. FolderInputFiles splits a text at its "@" lines
 * into named files, and FolderInput joins files into such a text. StoredZip builds a whole zip
 * archive in memory, with Crc32 for the checksums and Put16 and Put32 for its number fields.
 */
#include "fuzz/gtfs_input.h"

bool IsZipInput(std::string_view input)
{
    return input.starts_with("PK");
}

std::map<std::string, std::string> FolderInputFiles(std::string_view input)
{
    std::map<std::string, std::string> files;
    std::string* current = nullptr;
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        // The newline belongs to the line, so line ends reach the file unchanged; a last line
        // without one runs to the end of the input.
        const std::size_t length = end == std::string_view::npos ? input.size() : end + 1;
        const std::string_view line = input.substr(0, length);
        input.remove_prefix(length);
        if (line.starts_with('@')) {
            // For "@stops.txt" and a newline, the line end is found at 10 and 9 characters are
            // taken. Without a line end the count is huge, and substr stops at the end of the
            // line.
            std::string name(line.substr(1, line.find_first_of("\r\n") - 1));
            // A plain name of the folder, nothing that leads out of it.
            if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
                current = nullptr;
            else
                current = &files[name];
            continue;
        }
        if (current)
            current->append(line);
    }
    return files;
}

std::string FolderInput(const std::map<std::string, std::string>& files)
{
    std::string input;
    for (const auto& [name, text] : files) {
        input += "@" + name + "\n" + text;
        // The next "@" must start a line, so a text without a final newline gains one and reads
        // back with it.
        if (!text.empty() && !text.ends_with('\n'))
            input += '\n';
    }
    return input;
}

namespace {

std::uint32_t Crc32(std::string_view bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // Without the cast a byte from 0x80 up could be sign-extended and change the upper bits
        // too.
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Put16(std::string& out, std::uint32_t value)
{
    // Zip numbers have their lowest byte first: 0x04034b50 comes out as "PK", 3, 4, the start that
    // IsZipInput looks for.
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace

std::string StoredZip(const std::map<std::string, std::string>& files)
{
    // The zip format's local headers, then its central directory and its
    // end record; every file stored (method 0), without a date.
    std::string zip, directory;
    for (const auto& [name, text] : files) {
        // Taken before the local header is added, since the directory entry must point at its
        // first byte. A first file "a.txt" of 3 bytes takes 30 + 5 + 3, so the second starts at
        // 38.
        const auto offset = static_cast<std::uint32_t>(zip.size());
        const std::uint32_t crc = Crc32(text);
        const auto size = static_cast<std::uint32_t>(text.size());
        const auto nameSize = static_cast<std::uint32_t>(name.size());
        Put32(zip, 0x04034b50);
        Put16(zip, 10);  // version needed
        Put16(zip, 0);   // flags
        Put16(zip, 0);   // stored
        Put32(zip, 0);   // time and date
        Put32(zip, crc);
        // Compressed and uncompressed size, equal because the text is stored.
        Put32(zip, size);
        Put32(zip, size);
        Put16(zip, nameSize);
        Put16(zip, 0);  // extra field
        zip += name + text;

        Put32(directory, 0x02014b50);
        Put16(directory, 20);  // version made by
        Put16(directory, 10);
        Put16(directory, 0);
        Put16(directory, 0);
        Put32(directory, 0);
        Put32(directory, crc);
        Put32(directory, size);
        Put32(directory, size);
        Put16(directory, nameSize);
        Put16(directory, 0);  // extra field
        Put16(directory, 0);  // comment
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        Put32(directory, 0);  // external attributes
        Put32(directory, offset);
        directory += name;
    }
    // Must be read before the directory is appended: the end record gives where the directory
    // starts.
    const auto directoryOffset = static_cast<std::uint32_t>(zip.size());
    zip += directory;
    Put32(zip, 0x06054b50);
    Put16(zip, 0);
    Put16(zip, 0);
    // The entries on this disk, then those in the whole archive, which is a single disk.
    Put16(zip, static_cast<std::uint32_t>(files.size()));
    Put16(zip, static_cast<std::uint32_t>(files.size()));
    Put32(zip, static_cast<std::uint32_t>(directory.size()));
    Put32(zip, directoryOffset);
    Put16(zip, 0);  // comment
    return zip;
}
