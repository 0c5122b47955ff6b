/*
 * Turns a SampleScene into drawable geometry: the city in model coordinates, or one tile of it in
 * photography coordinates. Both builders feed quads and boxes to a Mesh, which collects unindexed
 * triangles and hands over a node at the end. The builders choose the coordinate system by the
 * mapping they pass along: identity for points already in the target system, toPhoto for model
 * points. Tiles are cut from the bounding rectangle of the mapped ground, so each tile can be
 * built independently.
 */
#include "samples/sample_geometry.h"

#include <osg/Geode>
#include <osg/Geometry>

#include <algorithm>
#include <array>
#include <cmath>

namespace lx3d::sample {
namespace {

// Triangles with one normal and one colour per face, so that corners stay sharp.
class Mesh {
 public:
  Mesh()
      : geometry_(new osg::Geometry),
        vertices_(new osg::Vec3Array),
        normals_(new osg::Vec3Array),
        colours_(new osg::Vec4Array) {}

  /** Adds quad a b c d (counterclockwise seen from outside) mapped through `map`. */
  template <class Map>
  void quad(const Map& map, const osg::Vec3d& a, const osg::Vec3d& b, const osg::Vec3d& c,
            const osg::Vec3d& d, const osg::Vec4& colour) {
    // Corners are mapped before the normal is computed, so the normal belongs to the target
    // system. It comes from the first three corners only, so the quad must be flat and the map
    // must not mirror. For the ground, (2h, 0, 0) ^ (2h, 2h, 0) points along +z, which is up.
    const std::array<osg::Vec3d, 4> p{map(a), map(b), map(c), map(d)};
    osg::Vec3d n = (p[1] - p[0]) ^ (p[2] - p[0]);
    n.normalize();
    // Splits the quad along the diagonal a-c into a b c and a c d, both keeping its winding.
    for (int k : {0, 1, 2, 0, 2, 3}) {
      vertices_->push_back(osg::Vec3(p[k]));
      normals_->push_back(osg::Vec3(n));
      colours_->push_back(colour);
    }
  }

  // Corners 0-3 run counterclockwise around the base at height 0 and 4-7 lie directly above them,
  // which gives each quad below its outward winding. There is no bottom face. The top is passed
  // separately from b.height so that a coarse tile can lower the roof, and two opposite walls are
  // darkened to 85 percent so that edges stand out.
  template <class Map>
  void box(const Map& map, const Block& b, double top, const osg::Vec4& wall,
           const osg::Vec4& roof) {
    const osg::Vec3d q[8] = {{b.x0, b.y0, 0}, {b.x1, b.y0, 0}, {b.x1, b.y1, 0}, {b.x0, b.y1, 0},
                             {b.x0, b.y0, top}, {b.x1, b.y0, top}, {b.x1, b.y1, top},
                             {b.x0, b.y1, top}};
    quad(map, q[0], q[1], q[5], q[4], wall);
    quad(map, q[1], q[2], q[6], q[5], wall * 0.85f);
    quad(map, q[2], q[3], q[7], q[6], wall);
    quad(map, q[3], q[0], q[4], q[7], wall * 0.85f);
    quad(map, q[4], q[5], q[6], q[7], roof);
  }

  // Call once, after the last quad: the draw call takes its vertex count from the array at this
  // moment.
  osg::ref_ptr<osg::Node> finish() {
    // Shading a colour by a factor scales its alpha as well, for example to 0.85 on the darker
    // walls; this makes every face opaque again.
    for (auto& c : *colours_) c.a() = 1.0f;
    geometry_->setVertexArray(vertices_);
    geometry_->setNormalArray(normals_, osg::Array::BIND_PER_VERTEX);
    geometry_->setColorArray(colours_, osg::Array::BIND_PER_VERTEX);
    geometry_->addPrimitiveSet(
        new osg::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_->size())));
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(geometry_);
    return geode;
  }

 private:
  osg::ref_ptr<osg::Geometry> geometry_;
  osg::ref_ptr<osg::Vec3Array> vertices_;
  osg::ref_ptr<osg::Vec3Array> normals_;
  osg::ref_ptr<osg::Vec4Array> colours_;
};

osg::Vec4 hueColour(int index) {
  // A handful of clearly different facade colours, repeated over the blocks.
  static const osg::Vec4 palette[] = {{0.85f, 0.45f, 0.35f, 1}, {0.40f, 0.65f, 0.85f, 1},
                                      {0.90f, 0.80f, 0.40f, 1}, {0.50f, 0.80f, 0.50f, 1},
                                      {0.75f, 0.55f, 0.85f, 1}, {0.95f, 0.65f, 0.30f, 1}};
  // Blocks 0 and 6 share a colour. The index must not be negative, and the 6 must match the
  // palette's length.
  return palette[index % 6];
}

struct PhotoRect {
  double x0, y0, x1, y1;
};

// Photography bounding rectangle of the city ground.
PhotoRect photoGroundRect(const SampleScene& scene) {
  const double h = scene.groundHalfSize;
  // Starts inside out, so that the first corner replaces all four limits.
  PhotoRect r{1e300, 1e300, -1e300, -1e300};
  for (const osg::Vec3d corner : {osg::Vec3d(-h, -h, 0), osg::Vec3d(h, -h, 0),
                                  osg::Vec3d(h, h, 0), osg::Vec3d(-h, h, 0)}) {
    // The ground is turned in photography coordinates, so its bounding rectangle is larger than
    // the ground itself. In the sample scene the half size is 130 / 1.25 = 104, and the 20 degree
    // turn widens it to 104 * (cos 20 + sin 20), about 133.3.
    const osg::Vec3d p = scene.photoToModel.toPhoto(corner);
    r.x0 = std::min(r.x0, p.x());
    r.y0 = std::min(r.y0, p.y());
    r.x1 = std::max(r.x1, p.x());
    r.y1 = std::max(r.y1, p.y());
  }
  return r;
}

}  // namespace

osg::ref_ptr<osg::Node> buildCityModel(const SampleScene& scene) {
  Mesh mesh;
  const auto same = [](const osg::Vec3d& p) { return p; };
  const double h = scene.groundHalfSize;
  mesh.quad(same, {-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0.55f, 0.57f, 0.55f, 1});
  for (const Block& b : scene.blocks)
    mesh.box(same, b, b.height, {0.92f, 0.92f, 0.90f, 1}, {0.70f, 0.25f, 0.22f, 1});
  osg::ref_ptr<osg::Node> node = mesh.finish();
  node->setName("city");
  return node;
}

osg::ref_ptr<osg::Node> buildTile(const SampleScene& scene, int row, int column, TileLevel level) {
  const PhotoRect all = photoGroundRect(scene);
  const int n = scene.tilesPerSide;
  const double w = (all.x1 - all.x0) / n, d = (all.y1 - all.y0) / n;
  // Rows advance along x and columns along y.
  const PhotoRect tile{all.x0 + row * w, all.y0 + column * d, all.x0 + (row + 1) * w,
                       all.y0 + (column + 1) * d};
  const Similarity& t = scene.photoToModel;
  // The similarity turns only about the vertical axis, so one point gives the height of the whole
  // ground: (0 - 3) / 1.25 = -2.4 in the sample scene.
  const double groundZ = t.toPhoto(osg::Vec3d(0, 0, 0)).z();

  Mesh mesh;
  const auto same = [](const osg::Vec3d& p) { return p; };
  const auto toPhoto = [&t](const osg::Vec3d& m) { return t.toPhoto(m); };
  mesh.quad(same, {tile.x0, tile.y0, groundZ}, {tile.x1, tile.y0, groundZ},
            {tile.x1, tile.y1, groundZ}, {tile.x0, tile.y1, groundZ},
            level == TileLevel::Fine ? osg::Vec4(0.45f, 0.52f, 0.40f, 1)
                                     : osg::Vec4(0.50f, 0.50f, 0.50f, 1));
  // toPhoto divides by the scale, so the drop is multiplied by it first: 2.5 model units become 2
  // again. The lowest sample block is 9 high, so no coarse box turns inside out.
  const double coarseDrop = 2.0 * t.scale;  // 2 photography units, in model units
  for (std::size_t k = 0; k < scene.blocks.size(); ++k) {
    const Block& b = scene.blocks[k];
    const osg::Vec3d centre = t.toPhoto({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, 0});
    // Lower limits are included and upper ones excluded, so a centre on a shared edge belongs to
    // one tile only. A block is never cut and may reach over its tile's border.
    if (centre.x() < tile.x0 || centre.x() >= tile.x1 || centre.y() < tile.y0 ||
        centre.y() >= tile.y1)
      continue;
    if (level == TileLevel::Fine) {
      // The colour follows the index in the whole scene, not in the tile.
      const osg::Vec4 wall = hueColour(static_cast<int>(k));
      mesh.box(toPhoto, b, b.height, wall, wall * 0.6f + osg::Vec4(0.4f, 0.4f, 0.4f, 0));
    } else {
      mesh.box(toPhoto, b, b.height - coarseDrop, {0.7f, 0.7f, 0.7f, 1}, {0.6f, 0.6f, 0.6f, 1});
    }
  }
  osg::ref_ptr<osg::Node> node = mesh.finish();
  node->setName(tileName(row, column) + (level == TileLevel::Fine ? "_fine" : "_coarse"));
  return node;
}

}  // namespace lx3d::sample
