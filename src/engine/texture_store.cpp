/*
 * Keeps decoded pictures in one process-wide map from id to pixels and version, reached through
 * static functions. Create adds an entry, while Update and Edit give an existing one a fresh
 * version, which tells a backend that its upload is stale. An unknown id is answered with null, 0
 * or no action.
 */
#include "engine/texture_store.h"

#include <cassert>
#include <unordered_map>

namespace engine {
namespace {

struct StoredTexture {
    ImageData image;
    std::uint64_t version = 0;
};

// Ids are never reused and versions come from one counter, so a backend that cached an
// upload under (id, version) can never mistake a new picture for an old one.
struct Store {
    std::unordered_map<TextureId, StoredTexture> textures;
    TextureId nextId = 1;
    // Starts at 1, so the 0 that Version returns for an unknown id matches no stored picture.
    std::uint64_t nextVersion = 1;
};

Store& TheStore() {
    static Store store;
    return store;
}

[[maybe_unused]] bool IsWellFormed(const ImageData& image) {
    // The cast makes the whole product std::size_t, so a large picture does not overflow int. A 2
    // by 3 picture needs 24 bytes.
    return image.width >= 0 && image.height >= 0 &&
           image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4;
}

}  // namespace

TextureId TextureStore::Create(ImageData image) {
    assert(IsWellFormed(image));
    Store& store = TheStore();
    TextureId id = store.nextId++;
    store.textures[id] = StoredTexture{std::move(image), store.nextVersion++};
    return id;
}

void TextureStore::Update(TextureId id, ImageData image) {
    assert(IsWellFormed(image));
    Store& store = TheStore();
    auto found = store.textures.find(id);
    if (found == store.textures.end())
        return;
    found->second.image = std::move(image);
    found->second.version = store.nextVersion++;
}

void TextureStore::Destroy(TextureId id) {
    TheStore().textures.erase(id);
}

const ImageData* TextureStore::Get(TextureId id) {
    Store& store = TheStore();
    auto found = store.textures.find(id);
    // The pointer leads into the map's entry: adding other textures leaves it valid, Destroy ends
    // it.
    return found == store.textures.end() ? nullptr : &found->second.image;
}

ImageData* TextureStore::Edit(TextureId id) {
    Store& store = TheStore();
    auto found = store.textures.find(id);
    if (found == store.textures.end())
        return nullptr;
    // The version grows once per call, not per write, so each later round of changes needs its own
    // Edit.
    found->second.version = store.nextVersion++;
    return &found->second.image;
}

std::uint64_t TextureStore::Version(TextureId id) {
    Store& store = TheStore();
    auto found = store.textures.find(id);
    return found == store.textures.end() ? 0 : found->second.version;
}

std::optional<Sprite> SpriteAtlas::Find(const std::string& name) const {
    auto found = sprites.find(name);
    if (found == sprites.end())
        return std::nullopt;
    return found->second;
}

}  // namespace engine
