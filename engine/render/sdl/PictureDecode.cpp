// PictureDecode: the size is checked on the same open file the decoder then reads, so the checked file is
// the decoded one; only the decoder of the format found in the header is asked.
#include "engine/render/sdl/PictureDecode.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {

namespace {
// The picture file opened for reading with its header checked and the file rewound, or nullptr.
std::FILE* openPicture(const std::string& path, PictureHeader* header, std::string* error) {
    // Non-blocking, so that a FIFO in place of a picture cannot stop the game; only regular files are read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (error) *error = "not a regular file";
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        if (error) *error = std::strerror(errno);
        close(fd);
        return nullptr;
    }
    const std::optional<PictureHeader> checked = checkPicture(file, error);
    if (!checked) {
        std::fclose(file);
        return nullptr;
    }
    *header = *checked;
    return file;
}
}  // namespace

std::optional<PictureHeader> checkPictureFile(const std::string& path, std::string* error) {
    PictureHeader header{};
    std::FILE* file = openPicture(path, &header, error);
    if (!file) return std::nullopt;
    std::fclose(file);
    return header;
}

SDL_Surface* loadPictureSurface(const std::string& path, std::string* error) {
    PictureHeader header{};
    std::FILE* file = openPicture(path, &header, error);
    if (!file) return nullptr;
    SDL_RWops* source = SDL_RWFromFP(file, SDL_TRUE);
    if (!source) {
        if (error) *error = SDL_GetError();
        std::fclose(file);
        return nullptr;
    }
    SDL_Surface* surface =
        header.format == PictureFormat::Png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
    SDL_RWclose(source);
    if (!surface && error) *error = IMG_GetError();
    return surface;
}

}  // namespace eng
