// SPDX-FileCopyrightText: The Pebblecast developers
// SPDX-License-Identifier: GPL-3.0-or-later

// icopack: packs square PNG pictures into one Windows icon file, for the host's icon resource.
// Windows reads icons whose pictures are PNG data as they are, so each picture goes in whole,
// behind the icon header and one directory entry per picture.
//
//   icopack OUTPUT.ico INPUT.png...

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

struct Picture
{
    std::vector<unsigned char> data;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

std::uint32_t bigEndian32(const unsigned char *bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16
        | std::uint32_t(bytes[2]) << 8 | std::uint32_t(bytes[3]);
}

// A PNG's size is in its first chunk, IHDR, right after the 8-byte signature and the chunk's
// length and type.
bool readPicture(const char *path, Picture &picture)
{
    std::ifstream file(path, std::ios::binary);
    picture.data.assign(std::istreambuf_iterator<char>(file), {});
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (picture.data.size() < 24
        || !std::equal(std::begin(signature), std::end(signature), picture.data.begin()))
        return false;
    picture.width = bigEndian32(&picture.data[16]);
    picture.height = bigEndian32(&picture.data[20]);
    // An icon's directory holds sizes up to 256, written as 0.
    return picture.width >= 1 && picture.width <= 256 && picture.height >= 1
        && picture.height <= 256;
}

void put16(std::vector<unsigned char> &out, std::uint32_t value)
{
    out.push_back(value & 0xff);
    out.push_back(value >> 8 & 0xff);
}

void put32(std::vector<unsigned char> &out, std::uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: icopack OUTPUT.ico INPUT.png...\n");
        return 2;
    }
    std::vector<Picture> pictures(argc - 2);
    for (int i = 2; i < argc; ++i) {
        if (!readPicture(argv[i], pictures[i - 2])) {
            std::fprintf(stderr, "icopack: %s is not a PNG picture of at most 256 x 256\n",
                         argv[i]);
            return 1;
        }
    }

    std::vector<unsigned char> out;
    put16(out, 0); // reserved
    put16(out, 1); // an icon, not a cursor
    put16(out, std::uint32_t(pictures.size()));
    std::uint32_t offset = 6 + 16 * std::uint32_t(pictures.size());
    for (const Picture &picture : pictures) {
        out.push_back(picture.width % 256);
        out.push_back(picture.height % 256);
        out.push_back(0); // no palette
        out.push_back(0); // reserved
        put16(out, 1); // colour planes
        put16(out, 32); // bits per pixel
        put32(out, std::uint32_t(picture.data.size()));
        put32(out, offset);
        offset += std::uint32_t(picture.data.size());
    }
    for (const Picture &picture : pictures)
        out.insert(out.end(), picture.data.begin(), picture.data.end());

    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(out.data()), std::streamsize(out.size()));
    if (!file) {
        std::fprintf(stderr, "icopack: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
