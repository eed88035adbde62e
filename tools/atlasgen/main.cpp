// atlasgen MANIFEST FONT OUTDIR: draws the placeholder sprite sheets and
// pictures and particle effects of the manifest into OUTDIR/sd (content scale 1) and OUTDIR/hd
// (content scale 2).
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "ArtGen.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s MANIFEST FONT OUTDIR\n", argv[0]);
        return 2;
    }
    artgen::Manifest manifest;
    if (!artgen::loadManifest(argv[1], manifest)) return 1;
    const std::string out = argv[3];
    bool ok = true;
    const struct {
        const char* dir;
        double scale;
    } scales[] = {{"sd", 1}, {"hd", 2}};
    ::mkdir(out.c_str(), 0755);
    for (const auto& s : scales) {
        const std::string dir = out + "/" + s.dir;
        ::mkdir(dir.c_str(), 0755);
        for (const artgen::SheetDef& sheet : manifest.sheets) {
            ok = artgen::writeSheet(sheet, s.scale, dir, argv[2]) && ok;
        }
        for (const artgen::FrameDef& image : manifest.images) {
            ok = artgen::writeImage(image, s.scale, dir, argv[2]) && ok;
        }
        for (const artgen::FrameDef& image : manifest.scaleTwoImages) {
            ok = artgen::writeImage(image, 2, dir, argv[2]) && ok;
        }
        ok = artgen::writeParticles(manifest.particles, s.scale, dir) && ok;
    }
    return ok ? 0 : 1;
}
