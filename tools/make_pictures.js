#!/usr/bin/env node
// Draws the program's built-in pictures into resources/ (PNG) and the
// high-resolution world map into data/map2048.jpg. The outputs are
// committed; run this only to change them.
//
// The maps are rasterised from the public-domain Natural Earth land
// polygons of the npm package "world-atlas", read with "topojson-client".
// Install both outside the repository and point NODE_PATH at them:
//
//   mkdir -p /tmp/mapgen && (cd /tmp/mapgen && npm install world-atlas topojson-client)
//   NODE_PATH=/tmp/mapgen/node_modules node tools/make_pictures.js
//
// The JPEG is written through ImageMagick's "convert".
//
// Map pixel convention (equirectangular, whole world): the first column is
// longitude -180, the last +180; the first row latitude +90, the last -90.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');

const root = path.resolve(__dirname, '..');
const resources = path.join(root, 'resources');
const data = path.join(root, 'data');

// ---------------------------------------------------------------- images

class Picture {
  constructor(width, height, rgba = [0, 0, 0, 0]) {
    this.width = width;
    this.height = height;
    this.px = new Float64Array(width * height * 4);
    for (let i = 0; i < width * height; ++i) this.px.set(rgba, i * 4);
  }
  // Blends colour [r, g, b, a] (a 0..255) with coverage 0..1 over pixel.
  blend(x, y, colour, coverage = 1) {
    if (x < 0 || y < 0 || x >= this.width || y >= this.height) return;
    const i = (y * this.width + x) * 4;
    const a = (colour[3] / 255) * coverage;
    if (a <= 0) return;
    const da = this.px[i + 3] / 255;
    const oa = a + da * (1 - a);
    for (let k = 0; k < 3; ++k)
      this.px[i + k] = oa > 0 ? (colour[k] * a + this.px[i + k] * da * (1 - a)) / oa : 0;
    this.px[i + 3] = oa * 255;
  }
  // Fills pixels whose centre the predicate accepts, with 4x4 supersampling.
  fillShape(inside, colour, box = [0, 0, this.width, this.height]) {
    const [x0, y0, x1, y1] = box.map(Math.round);
    for (let y = Math.max(0, y0); y < Math.min(this.height, y1); ++y)
      for (let x = Math.max(0, x0); x < Math.min(this.width, x1); ++x) {
        let n = 0;
        for (let sy = 0; sy < 4; ++sy)
          for (let sx = 0; sx < 4; ++sx) if (inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)) ++n;
        if (n) this.blend(x, y, colour, n / 16);
      }
  }
  disc(cx, cy, r, colour) {
    this.fillShape((x, y) => (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour, [cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1]);
  }
  ellipse(cx, cy, rx, ry, colour) {
    this.fillShape((x, y) => ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, colour,
      [cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1]);
  }
  ring(cx, cy, r, width, colour) {
    const a = r - width / 2, b = r + width / 2;
    this.fillShape((x, y) => { const d = Math.hypot(x - cx, y - cy); return d >= a && d <= b; }, colour,
      [cx - b - 1, cy - b - 1, cx + b + 1, cy + b + 1]);
  }
  // A thick segment with round ends.
  line(x0, y0, x1, y1, width, colour) {
    const dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy || 1, h = width / 2;
    this.fillShape((x, y) => {
      const t = Math.max(0, Math.min(1, ((x - x0) * dx + (y - y0) * dy) / len2));
      return Math.hypot(x - x0 - t * dx, y - y0 - t * dy) <= h;
    }, colour, [Math.min(x0, x1) - h - 1, Math.min(y0, y1) - h - 1, Math.max(x0, x1) + h + 1, Math.max(y0, y1) + h + 1]);
  }
  polygon(points, colour) {
    this.fillShape((x, y) => insidePolygon(points, x, y), colour, bounds(points));
  }
  verticalGradient(top, bottom) {
    for (let y = 0; y < this.height; ++y) {
      const t = this.height > 1 ? y / (this.height - 1) : 0;
      const c = top.map((v, k) => v + (bottom[k] - v) * t);
      for (let x = 0; x < this.width; ++x) this.px.set(c, (y * this.width + x) * 4);
    }
  }
  // Box-filtered copy at a smaller size.
  scaled(width, height) {
    const out = new Picture(width, height);
    const fx = this.width / width, fy = this.height / height;
    for (let y = 0; y < height; ++y)
      for (let x = 0; x < width; ++x) {
        const acc = [0, 0, 0, 0];
        let n = 0;
        for (let sy = Math.floor(y * fy); sy < Math.floor((y + 1) * fy); ++sy)
          for (let sx = Math.floor(x * fx); sx < Math.floor((x + 1) * fx); ++sx) {
            const i = (sy * this.width + sx) * 4, a = this.px[i + 3];
            for (let k = 0; k < 3; ++k) acc[k] += this.px[i + k] * a;
            acc[3] += a;
            ++n;
          }
        const i = (y * width + x) * 4;
        for (let k = 0; k < 3; ++k) out.px[i + k] = acc[3] > 0 ? acc[k] / acc[3] : 0;
        out.px[i + 3] = acc[3] / n;
      }
    return out;
  }
  bytes(alpha) {
    const channels = alpha ? 4 : 3, row = this.width * channels + 1;
    const raw = Buffer.alloc(row * this.height);
    for (let y = 0; y < this.height; ++y)
      for (let x = 0; x < this.width; ++x)
        for (let k = 0; k < channels; ++k)
          raw[y * row + 1 + x * channels + k] = Math.max(0, Math.min(255, Math.round(this.px[(y * this.width + x) * 4 + k])));
    return raw;
  }
}

function bounds(points) {
  const xs = points.map(p => p[0]), ys = points.map(p => p[1]);
  return [Math.min(...xs) - 1, Math.min(...ys) - 1, Math.max(...xs) + 1, Math.max(...ys) + 1];
}

function insidePolygon(points, x, y) {
  let inside = false;
  for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
    const [xi, yi] = points[i], [xj, yj] = points[j];
    if ((yi > y) !== (yj > y) && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

// ------------------------------------------------------------------- PNG

const crcTable = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(buffer) {
  let c = 0xffffffff;
  for (const b of buffer) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, body) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(body.length);
  const typed = Buffer.concat([Buffer.from(type, 'ascii'), body]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(typed));
  return Buffer.concat([length, typed, crc]);
}

function writePng(picture, file, alpha) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(picture.width, 0);
  header.writeUInt32BE(picture.height, 4);
  header[8] = 8; // bits per channel
  header[9] = alpha ? 6 : 2; // RGBA or RGB
  const png = Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(picture.bytes(alpha), { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
  fs.writeFileSync(file, png);
  console.log(`${path.relative(root, file)}  ${picture.width} x ${picture.height}`);
}

// ----------------------------------------------------------------- pictures

// A seeded generator, so that every run draws the same pictures.
function random(seed) {
  let s = seed >>> 0;
  return () => ((s = (s * 1664525 + 1013904223) >>> 0) / 4294967296);
}

// A light sky: pale blue at the top fading to nearly white at the horizon,
// with a few faint clouds; black axes, a red track and a brown horizon stay
// readable on it.
function sky() {
  const p = new Picture(640, 480);
  p.verticalGradient([178, 214, 240, 255], [236, 244, 250, 255]);
  const rnd = random(7);
  for (let c = 0; c < 9; ++c) {
    const cx = rnd() * 640, cy = 40 + rnd() * 330, w = 40 + rnd() * 70;
    for (let k = 0; k < 5; ++k)
      p.ellipse(cx + (rnd() - 0.5) * w, cy + (rnd() - 0.5) * w * 0.25, w * (0.35 + rnd() * 0.3), w * (0.12 + rnd() * 0.1),
        [255, 255, 255, 70]);
  }
  return p;
}

// The About box's backdrop: a deep night-sky gradient with faint stars, dark
// enough for yellow text.
function aboutBack() {
  const p = new Picture(480, 320);
  p.verticalGradient([8, 14, 40, 255], [20, 34, 78, 255]);
  const rnd = random(11);
  for (let s = 0; s < 140; ++s) p.disc(rnd() * 480, rnd() * 320, 0.4 + rnd() * 0.7, [255, 255, 255, 60 + rnd() * 110]);
  // An orbit arc across the lower part.
  for (let a = 0; a <= 180; a += 0.5) {
    const t = (a * Math.PI) / 180;
    p.disc(240 + 300 * Math.cos(t), 420 - 190 * Math.sin(t), 0.8, [120, 170, 255, 70]);
  }
  return p;
}

// The program icon: a dish antenna under a satellite, on a blue disc.
function iconArt(size) {
  const p = new Picture(size, size);
  const u = size / 128;
  p.disc(64 * u, 64 * u, 62 * u, [20, 60, 130, 255]);
  p.ring(64 * u, 64 * u, 60 * u, 4 * u, [120, 180, 240, 255]);
  // Orbit arc.
  for (let a = 200; a <= 340; a += 1) {
    const t = (a * Math.PI) / 180;
    p.disc(64 * u + 50 * u * Math.cos(t), 80 * u + 50 * u * Math.sin(t), 1.6 * u, [255, 220, 80, 255]);
  }
  // Satellite: body and two panels.
  p.polygon([[78 * u, 24 * u], [90 * u, 24 * u], [90 * u, 36 * u], [78 * u, 36 * u]], [230, 230, 230, 255]);
  p.polygon([[62 * u, 27 * u], [76 * u, 27 * u], [76 * u, 33 * u], [62 * u, 33 * u]], [90, 160, 255, 255]);
  p.polygon([[92 * u, 27 * u], [106 * u, 27 * u], [106 * u, 33 * u], [92 * u, 33 * u]], [90, 160, 255, 255]);
  // Dish: a tilted bowl on a mast.
  p.line(52 * u, 88 * u, 52 * u, 112 * u, 7 * u, [220, 220, 220, 255]);
  p.polygon([[36 * u, 114 * u], [68 * u, 114 * u], [60 * u, 106 * u], [44 * u, 106 * u]], [200, 200, 200, 255]);
  const bowl = [];
  for (let a = 0; a <= 180; a += 6) {
    const t = (a * Math.PI) / 180;
    bowl.push([52 * u + 28 * u * Math.cos(t + 0.6), 84 * u + 28 * u * Math.sin(t + 0.6) * 0.55]);
  }
  p.polygon(bowl, [245, 245, 245, 255]);
  p.line(52 * u, 84 * u, 72 * u, 58 * u, 3 * u, [245, 245, 245, 255]);
  p.disc(73 * u, 57 * u, 4 * u, [255, 80, 60, 255]);
  // Signal dashes towards the satellite.
  p.line(78 * u, 50 * u, 82 * u, 44 * u, 3 * u, [255, 220, 80, 255]);
  p.line(84 * u, 42 * u, 87 * u, 38 * u, 3 * u, [255, 220, 80, 255]);
  return p;
}

function icon(size) {
  return iconArt(512).scaled(size, size);
}

// The icon as an opaque bitmap for dialogs, on the About box's dark blue.
function iconBitmap() {
  const p = new Picture(32, 32, [12, 22, 56, 255]);
  const art = icon(32);
  for (let y = 0; y < 32; ++y)
    for (let x = 0; x < 32; ++x) {
      const i = (y * 32 + x) * 4;
      p.blend(x, y, [art.px[i], art.px[i + 1], art.px[i + 2], 255], art.px[i + 3] / 255);
    }
  return p;
}

// Our logo: a bright chevron "V" with an orbit ring, 60 x 62.
function logo() {
  const big = new Picture(240, 248);
  big.ring(120, 132, 88, 10, [255, 210, 70, 255]);
  big.polygon([[40, 40], [86, 40], [120, 150], [154, 40], [200, 40], [138, 210], [102, 210]], [240, 240, 255, 255]);
  big.polygon([[58, 52], [78, 52], [120, 178], [162, 52], [182, 52], [128, 198], [112, 198]], [90, 150, 255, 255]);
  big.disc(196, 92, 14, [255, 120, 60, 255]);
  return big.scaled(60, 62);
}

// A 12 x 12 pan arrow pointing in the direction (dx, dy).
function arrow(dx, dy) {
  const big = new Picture(96, 96);
  const rot = ([x, y]) => {
    // Base shape points right; rotate to (dx, dy).
    const c = dx, s = dy;
    return [48 + (x - 48) * c - (y - 48) * s, 48 + (x - 48) * s + (y - 48) * c];
  };
  big.polygon([[82, 48], [30, 10], [30, 86]].map(rot), [40, 40, 40, 255]);
  return big.scaled(12, 12);
}

// ------------------------------------------------------------------- maps

function landRings() {
  let topology, topojson;
  try {
    topology = require('world-atlas/land-50m.json');
    topojson = require('topojson-client');
  } catch (e) {
    console.error('world-atlas and topojson-client are needed (see the comment at the top).');
    process.exit(1);
  }
  const land = topojson.feature(topology, topology.objects.land);
  const rings = [];
  const features = land.type === 'FeatureCollection' ? land.features : [land];
  for (const f of features) {
    const g = f.geometry;
    const polygons = g.type === 'Polygon' ? [g.coordinates] : g.type === 'MultiPolygon' ? g.coordinates : [];
    for (const poly of polygons) for (const ring of poly) rings.push(...flatRings(ring));
  }
  return rings;
}

// The rings come on the sphere: an edge may jump across the antimeridian
// (from +180 to -180). Each ring is made continuous in longitude; a ring
// that goes once round the pole (Antarctica) is closed along the pole; the
// parts beyond +-180 are repeated on the other side of the map.
function flatRings(ring) {
  const out = [];
  let offset = 0, previous = null;
  for (const [lon, lat] of ring) {
    if (previous !== null) {
      const d = lon + offset - previous;
      if (d > 180) offset -= 360;
      else if (d < -180) offset += 360;
    }
    previous = lon + offset;
    out.push([previous, lat]);
  }
  const first = out[0], last = out[out.length - 1];
  if (Math.abs(last[0] - first[0]) > 180) {
    const meanLat = out.reduce((a, p) => a + p[1], 0) / out.length;
    const pole = meanLat < 0 ? -90 : 90;
    out.push([last[0], pole], [first[0], pole], first);
  }
  const lons = out.map(p => p[0]);
  const copies = [out];
  if (Math.min(...lons) < -180) copies.push(out.map(([lon, lat]) => [lon + 360, lat]));
  if (Math.max(...lons) > 180) copies.push(out.map(([lon, lat]) => [lon - 360, lat]));
  return copies;
}

// Even-odd scanline fill of all rings (holes fall out by the rule), with
// horizontal supersampling for smooth coasts.
function rasteriseLand(width, height, rings) {
  const samplesY = 4, samplesX = 4;
  const cover = new Float32Array(width * height);
  const toX = lon => ((lon + 180) / 360) * (width - 1) + 0.5; // column centres at -180 ... +180
  const toY = lat => ((90 - lat) / 180) * (height - 1) + 0.5;
  const edges = [];
  for (const ring of rings)
    for (let i = 0; i + 1 < ring.length; ++i) {
      const [x0, y0] = [toX(ring[i][0]), toY(ring[i][1])];
      const [x1, y1] = [toX(ring[i + 1][0]), toY(ring[i + 1][1])];
      if (y0 !== y1) edges.push([x0, y0, x1, y1]);
    }
  // Bucket edges by row.
  const buckets = Array.from({ length: height }, () => []);
  for (const e of edges) {
    const top = Math.max(0, Math.floor(Math.min(e[1], e[3])));
    const bottom = Math.min(height - 1, Math.floor(Math.max(e[1], e[3])));
    for (let r = top; r <= bottom; ++r) buckets[r].push(e);
  }
  for (let row = 0; row < height; ++row)
    for (let s = 0; s < samplesY; ++s) {
      const y = row + (s + 0.5) / samplesY;
      const xs = [];
      for (const [x0, y0, x1, y1] of buckets[row])
        if ((y0 > y) !== (y1 > y)) xs.push(x0 + ((y - y0) * (x1 - x0)) / (y1 - y0));
      xs.sort((a, b) => a - b);
      for (let k = 0; k + 1 < xs.length; k += 2) {
        const a = xs[k], b = xs[k + 1];
        for (let col = Math.max(0, Math.floor(a)); col <= Math.min(width - 1, Math.floor(b)); ++col) {
          let n = 0;
          for (let t = 0; t < samplesX; ++t) {
            const x = col + (t + 0.5) / samplesX;
            if (x >= a && x < b) ++n;
          }
          cover[row * width + col] += n / (samplesX * samplesY);
        }
      }
    }
  return cover;
}

function worldMap(width, height, rings) {
  const cover = rasteriseLand(width, height, rings);
  const p = new Picture(width, height);
  for (let y = 0; y < height; ++y) {
    const lat = 90 - (180 * y) / (height - 1);
    // Land from green in the tropics through olive to ice white near the
    // poles, blended smoothly with latitude.
    const t = Math.min(1, Math.max(0, (Math.abs(lat) - 10) / 50));
    const ice = Math.min(1, Math.max(0, (Math.abs(lat) - 60) / 10));
    const green = [98 + 40 * t, 150 + 12 * t, 72 + 20 * t];
    const land = green.map((v, k) => v + ([232, 236, 238][k] - v) * ice);
    const sea = [28 + 20 * Math.cos((lat * Math.PI) / 180), 70 + 40 * Math.cos((lat * Math.PI) / 180), 140, 255];
    for (let x = 0; x < width; ++x) {
      const i = y * width + x;
      const c = Math.min(1, cover[i]);
      p.px.set([sea[0] + (land[0] - sea[0]) * c, sea[1] + (land[1] - sea[1]) * c, sea[2] + (land[2] - sea[2]) * c, 255], i * 4);
    }
  }
  return p;
}

// ------------------------------------------------------------------- main

function main() {
  fs.mkdirSync(resources, { recursive: true });
  fs.mkdirSync(data, { recursive: true });
  const out = name => path.join(resources, `${name}.png`);

  writePng(sky(), out('sky1'), false);
  writePng(aboutBack(), out('aboutback'), false);
  for (const size of [16, 32, 48, 128]) writePng(icon(size), out(`programicon_${size}`), true);
  writePng(iconBitmap(), out('programiconbmp'), false);
  writePng(logo(), out('vexlume'), true);
  writePng(arrow(-1, 0), out('left'), true);
  writePng(arrow(1, 0), out('right'), true);
  writePng(arrow(0, -1), out('up'), true);
  writePng(arrow(0, 1), out('down'), true);

  const rings = landRings();
  writePng(worldMap(640, 320, rings), out('defaultmap'), false);
  const tmp = path.join(require('os').tmpdir(), `map2048-${process.pid}.png`);
  writePng(worldMap(2048, 1024, rings), tmp, false);
  const jpg = path.join(data, 'map2048.jpg');
  execFileSync('convert', [tmp, '-strip', '-quality', '88', jpg]);
  fs.unlinkSync(tmp);
  console.log(`${path.relative(root, jpg)}  2048 x 1024`);
}

main();
