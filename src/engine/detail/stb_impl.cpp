// The one translation unit that compiles the stb libraries' implementations.
// Pictures only ever come from our own content folder or our own screenshots, but a damaged
// file must not bring the game down: stb_image reports failures through its return value,
// which Image::Decode turns into a log line.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
// A damaged header claiming a gigantic picture is refused instead of allocating gigabytes;
// no texture of ours comes near this.
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION

#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
