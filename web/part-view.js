// Draws the part the passes turn as the window's Part tab does, from the engine's own mesh
// (Binding.cpp's partMesh): faces sorted far to near and filled, the faces turned away dropped
// when the turn goes all the way round, the inner side darker through an open one, a light from
// the upper left, the pass lines as thin bands (every n-th where they would crowd, said in the
// caption), the start of the first pass with its way, the stock as a translucent cylinder. The
// part as cut (Binding.cpp's cutMesh) is drawn the same way, each face in the colour of its
// level, with the legend of the two ramps and the `cut:` line.
'use strict';

const PartTurnFirst = { yaw: -30, pitch: 25, zoom: 1 };
// Room around the part for the start marker.
const PartMargin = 16;
// Pixels between pass lines round the widest part, at least.
const PartMinLineGap = 6;
// Faces a mesh may hold, for the sort's packed numbers (2^32 depths times this stay exact).
const PartFaceRoom = 2 ** 20;
const PartDiffuseLevels = 64, PartShineLevels = 16, PartShineMost = 0.35;

function PartUnit(x, y, z) {
  const length = Math.hypot(x, y, z);
  return [x / length, y / length, z / length];
}
// From the light, up, left and in front; the highlight halfway between it and the viewer.
const PartLight = PartUnit(-0.3, 0.55, 0.8);
const PartHighlight = PartUnit(PartLight[0], PartLight[1], PartLight[2] + 1);

// The colours from style.css (--solid, --inside, --stock-glass, --feed, ...), as [r, g, b, a].
function PartColourOf(text, fallback) {
  const found = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(text);
  if (found) {
    const hex = found[1].length === 3 ? found[1].replace(/./g, '$&$&') : found[1];
    return [0, 2, 4].map((at) => parseInt(hex.substr(at, 2), 16)).concat(1);
  }
  const rgba = /^rgba?\(\s*([\d.]+)[\s,]+([\d.]+)[\s,]+([\d.]+)(?:[\s,/]+([\d.]+))?\s*\)$/.exec(text);
  if (rgba) return [Number(rgba[1]), Number(rgba[2]), Number(rgba[3]), rgba[4] === undefined ? 1 : Number(rgba[4])];
  return fallback;
}

// A colour as the canvas's pixels hold it: red in the lowest byte, alpha in the highest.
function PartPacked([r, g, b, a]) {
  return ((Math.round(a * 255) << 24) | (b << 16) | (g << 8) | r) >>> 0;
}

// The fill of every shade a face can take, made once for each palette: a redraw sets tens of
// thousands of them.
let PartShadesKey = '', PartShades = null;
function PartShadeTable(solid, inside, stock) {
  const key = [solid, inside, stock].join('|');
  if (key === PartShadesKey) return PartShades;
  const table = [];
  for (const base of [solid, inside, stock])
    for (let d = 0; d < PartDiffuseLevels; ++d)
      for (let s = 0; s < PartShineLevels; ++s) {
        const lit = 0.45 + 0.55 * d / (PartDiffuseLevels - 1);
        const glow = 255 * PartShineMost * s / (PartShineLevels - 1);
        const c = (v) => Math.max(0, Math.min(255, Math.trunc(v * lit + glow)));
        table.push(PartPacked([c(base[0]), c(base[1]), c(base[2]), base[3]]));
      }
  PartShadesKey = key;
  PartShades = table;
  return table;
}

// The fills of the cut's faces, each level's colour under every shade, made once for a mesh.
function CutShadeTable(mesh) {
  if (mesh.shades) return mesh.shades;
  const colours = mesh.levelColours, table = [];
  for (let base = 0; base < colours.length / 3; ++base)
    for (let d = 0; d < PartDiffuseLevels; ++d)
      for (let s = 0; s < PartShineLevels; ++s) {
        const lit = 0.45 + 0.55 * d / (PartDiffuseLevels - 1);
        const glow = 255 * PartShineMost * s / (PartShineLevels - 1);
        const c = (v) => Math.max(0, Math.min(255, Math.trunc(v * lit + glow)));
        table.push(PartPacked([c(colours[3 * base]), c(colours[3 * base + 1]), c(colours[3 * base + 2]), 1]));
      }
  mesh.shades = table;
  return table;
}

// The colour of a level of the cut, as CSS.
function CutLevelCss(mesh, level) {
  const base = 3 * (level === mesh.noPart ? 2 * mesh.cutLevels + 1 : level + mesh.cutLevels);
  const c = mesh.levelColours;
  return 'rgb(' + c[base] + ',' + c[base + 1] + ',' + c[base + 2] + ')';
}

// The legend's line for a ramp: "0 to 0.2 mm", as the window's.
function CutScaleText(scale) { return '0 to ' + Number(scale.toPrecision(6)) + ' mm'; }

// Top left, the two ramps with their scales.
function DrawCutLegend(ctx, mesh, css) {
  ctx.font = '12px system-ui, sans-serif';
  ctx.textAlign = 'left';
  ctx.textBaseline = 'middle';
  let top = 14;
  for (const [sign, caption, scale, none] of [[1, 'Left on the part', mesh.leftScale, mesh.nothingLeft],
                                             [-1, 'Cut into the part', mesh.cutScale, mesh.nothingCut]]) {
    const ramp = ctx.createLinearGradient(8, 0, 98, 0);
    for (let level = 0; level <= mesh.cutLevels; ++level) ramp.addColorStop(level / mesh.cutLevels, CutLevelCss(mesh, sign * level));
    ctx.fillStyle = ramp;
    ctx.fillRect(8, top - 4, 90, 8);
    ctx.strokeStyle = css('frame', '#a0a0a0');
    ctx.lineWidth = 1;
    ctx.strokeRect(8.5, top - 3.5, 89, 7);
    ctx.fillStyle = css('drawing-text', '#222');
    ctx.fillText(caption + ': ' + (none ? 'none' : CutScaleText(scale)), 104, top);
    top += 16;
  }
}

// "12,437": counts as the window writes them.
function PartGrouped(count) { return String(count).replace(/\B(?=(\d{3})+(?!\d))/g, ','); }

// The caption under the part as drawn: the helix of spiral finishing, "a spiral of 12.5 turns",
// or the pass lines.
function PartLineText(mesh, passesPerLine) {
  if (!mesh.spiral) return PassLinesText(mesh.passes, passesPerLine);
  const turns = String(Number(mesh.spiralTurns.toFixed(2)));
  return 'a spiral of ' + turns + (turns === '1' ? ' turn' : ' turns');
}

// The caption under the part: "720 passes, a line at every 10th".
function PassLinesText(passes, passesPerLine) {
  const count = passes === 1 ? '1 pass' : PartGrouped(passes) + ' passes';
  if (passesPerLine <= 1) return count + (passes === 1 ? ', its line' : ', a line at each');
  const tens = passesPerLine % 100;
  const suffix = tens >= 11 && tens <= 13 ? 'th' : ['th', 'st', 'nd', 'rd'][passesPerLine % 10] || 'th';
  return count + ', a line at every ' + PartGrouped(passesPerLine) + suffix;
}

function PartMissingText(mesh) {
  if (!mesh || !mesh.hasProfile) return 'No part to draw';
  switch (mesh.missing) {
  case 'noTool': return 'No cut to show without a tool: choose the tool\'s shape and diameter to see the part as the passes cut it.';
  case 'refused': return 'No cut to show: the run would refuse the job, as the line under the drawing says.';
  case 'noCut':
    return mesh.levels ? 'No cut to show: the passes cut nothing from the stock.'
                       : 'No part to draw: no move of the fragment changes Y, so the passes cut nothing.';
  case 'noPass': return 'No part to draw: the total angle holds no pass.';
  case 'tooManyPasses': return 'No part to draw: the angular step never brings A to the total angle.';
  case 'nothingLeft':
    return 'No part to draw: at every X the profile comes down to the axis (Z 0) or below it, so the passes leave nothing.';
  }
  return '';
}

// Text broken into lines no wider than Width, centred on the canvas.
function PartCentredText(ctx, text, w, h) {
  const lines = [];
  let line = '';
  for (const word of text.split(' ')) {
    const tried = line ? line + ' ' + word : word;
    if (line && ctx.measureText(tried).width > w - 24) { lines.push(line); line = word; } else line = tried;
  }
  lines.push(line);
  const height = 18;
  lines.forEach((each, i) => ctx.fillText(each, w / 2, h / 2 + (i - (lines.length - 1) / 2) * height));
}

// Scratch arrays kept from frame to frame.
const PartScratch = { sx: new Float32Array(0), sy: new Float32Array(0), sz: new Float32Array(0),
                      order: new Uint32Array(0), key: new Float64Array(0), rank: new Int32Array(0) };
function PartGrow(name, Kind, size) {
  if (PartScratch[name].length < size) PartScratch[name] = new Kind(size);
  return PartScratch[name];
}

// Convex polygons filled into a canvas's pixels: a pixel is filled when its centre is inside
// (so neighbours share no pixel and leave no gap), a translucent colour laid over what is there.
class PartRaster {
  constructor(ctx, width, height, ground) {
    if (!PartScratch.image || PartScratch.image.width !== width || PartScratch.image.height !== height) {
      PartScratch.image = ctx.createImageData(width, height);
      PartScratch.pixels = new Uint32Array(PartScratch.image.data.buffer);
    }
    this.ctx = ctx;
    this.width = width;
    this.height = height;
    this.pixels = PartScratch.pixels;
    this.pixels.fill(ground);
  }

  Fill(xs, ys, sides, colour) {
    let top = Infinity, bottom = -Infinity;
    for (let k = 0; k < sides; ++k) { top = Math.min(top, ys[k]); bottom = Math.max(bottom, ys[k]); }
    const first = Math.max(Math.ceil(top - 0.5), 0), last = Math.min(Math.ceil(bottom - 0.5), this.height);
    const alpha = colour >>> 24;
    const pixels = this.pixels, width = this.width;
    const r = colour & 255, g = (colour >>> 8) & 255, b = (colour >>> 16) & 255, keep = 255 - alpha;
    for (let row = first; row < last; ++row) {
      const y = row + 0.5;
      let left = Infinity, right = -Infinity;
      for (let k = 0; k < sides; ++k) {
        const n = k + 1 === sides ? 0 : k + 1;
        const y0 = ys[k], y1 = ys[n];
        // Worked out from the edge's upper end whichever way it runs, so that two faces
        // meeting on it split its pixels exactly, none filled twice or left out.
        if (y0 <= y && y < y1) {
          const x = xs[k] + (y - y0) * (xs[n] - xs[k]) / (y1 - y0);
          if (x < left) left = x;
          if (x > right) right = x;
        } else if (y1 <= y && y < y0) {
          const x = xs[n] + (y - y1) * (xs[k] - xs[n]) / (y0 - y1);
          if (x < left) left = x;
          if (x > right) right = x;
        }
      }
      if (!(left < right)) continue;
      const from = Math.max(Math.ceil(left - 0.5), 0), to = Math.min(Math.ceil(right - 0.5), width);
      const at = row * width;
      if (alpha === 255) pixels.fill(colour, at + from, at + to);
      else
        for (let i = at + from; i < at + to; ++i) {
          const was = pixels[i];
          pixels[i] = (255 << 24 | ((((was >>> 16) & 255) * keep + b * alpha) / 255) << 16 |
                       ((((was >>> 8) & 255) * keep + g * alpha) / 255) << 8 | (((was & 255) * keep + r * alpha) / 255)) >>> 0;
        }
    }
  }

  Show() { this.ctx.putImageData(PartScratch.image, 0, 0); }
}

// Draws Mesh turned by Turn into canvas, whose context is set to W by H CSS pixels. Returns
// what it drew: the passes a drawn line stands for, or null with nothing drawn.
function DrawPart(canvas, w, h, mesh, turn) {
  const ctx = canvas.getContext('2d');
  const style = getComputedStyle(canvas);
  const css = (name, fallback) => style.getPropertyValue('--' + name).trim() || fallback;
  ctx.setLineDash([]);
  ctx.fillStyle = css('canvas', '#fff');
  ctx.fillRect(0, 0, w, h);
  const Frame = () => {
    ctx.strokeStyle = css('frame', '#a0a0a0');
    ctx.lineWidth = 1;
    ctx.strokeRect(0.5, 0.5, w - 1, h - 1);
  };
  if (!mesh || mesh.missing !== '') {
    ctx.fillStyle = css('placeholder', '#888');
    ctx.font = '14px system-ui, sans-serif';
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    PartCentredText(ctx, PartMissingText(mesh), w, h);
    Frame();
    return null;
  }

  // Model to view: X to the right, the machine's Z up, Y away from the viewer, then the yaw
  // about the upright and the pitch about the horizontal; view Z points at the viewer.
  const yaw = turn.yaw * Math.PI / 180, pitch = turn.pitch * Math.PI / 180;
  const cy = Math.cos(yaw), sy = Math.sin(yaw), cp = Math.cos(pitch), sp = Math.sin(pitch);
  const r00 = cy, r01 = -sy, r02 = 0;
  const r10 = sy * sp, r11 = cy * sp, r12 = cp;
  const r20 = -sy * cp, r21 = -cy * cp, r22 = sp;
  // The part's bounding sphere fits the view at zoom 1.
  const centreX = (mesh.minX + mesh.maxX) / 2;
  const reach = Math.max(Math.hypot((mesh.maxX - mesh.minX) / 2, mesh.maxR), 1e-9);
  const scale = turn.zoom * Math.max(Math.min(w, h) / 2 - PartMargin, 1) / reach;
  const midX = w / 2, midY = h / 2;

  const vertices = mesh.vertices, count = vertices.length / 3;
  const sx = PartGrow('sx', Float32Array, count), syy = PartGrow('sy', Float32Array, count);
  const sz = PartGrow('sz', Float32Array, count);
  for (let i = 0, j = 0; i < count; ++i, j += 3) {
    const x = vertices[j] - centreX, y = vertices[j + 1], z = vertices[j + 2];
    sx[i] = midX + scale * (r00 * x + r01 * y + r02 * z);
    syy[i] = midY - scale * (r10 * x + r11 * y + r12 * z);
    sz[i] = r20 * x + r21 * y + r22 * z;
  }

  // Far to near. A closed part hides the faces turned away; an open one shows its inner side.
  // Each face's depth and number are packed into one number, so the sort compares plain
  // numbers: the depth to a millionth of the part's size, the number below it.
  const corners = mesh.corners, normals = mesh.normals, kinds = mesh.kinds, numbers = mesh.lineNumbers;
  const faces = kinds.length;
  const key = PartGrow('key', Float64Array, faces), rank = PartGrow('rank', Int32Array, faces);
  const order = PartGrow('order', Uint32Array, faces);
  const depthStep = 8 * reach / 2 ** 31;
  let shown = 0;
  for (let f = 0; f < faces; ++f) {
    rank[f] = -1;
    if (kinds[f] !== 2 && mesh.closed &&
        r20 * normals[3 * f] + r21 * normals[3 * f + 1] + r22 * normals[3 * f + 2] <= 0) continue;
    const c = 4 * f;
    const depth = sz[corners[c]] + sz[corners[c + 1]] + sz[corners[c + 2]] + sz[corners[c + 3]];
    const level = Math.min(Math.max(Math.floor(depth / depthStep) + 2 ** 31, 0), 2 ** 32 - 1);
    key[shown++] = level * PartFaceRoom + f;
  }
  const packed = key.subarray(0, shown).sort();
  for (let i = 0; i < shown; ++i) {
    const f = packed[i] % PartFaceRoom;
    order[i] = f;
    rank[f] = i;
  }
  const sorted = order;

  // Lines closer on the screen than a few pixels would hide the surface: every n-th is drawn.
  const gap = 2 * Math.PI * mesh.maxR * scale * (mesh.span / 360) / Math.max(mesh.lines, 1);
  const every = Math.min(Math.max(Math.ceil(PartMinLineGap / Math.max(gap, 1e-9)), 1), 1e6);
  const passesPerLine = mesh.passesPerLine * every;
  // Spiral finishing cuts no pass at any angle: its helix, drawn below, takes the lines' place.
  const helix = !!mesh.spiral;

  const shades = PartShadeTable(PartColourOf(css('solid', ''), [0xec, 0xd9, 0xb8, 1]),
                                PartColourOf(css('inside', ''), [0x8a, 0x6e, 0x48, 1]),
                                PartColourOf(css('stock-glass', ''), [0x78, 0x9c, 0xc8, 0.16]));
  const feed = PartColourOf(css('feed', ''), [0x1f, 0x4e, 0xa8, 1]);
  const lineFill = PartPacked([feed[0], feed[1], feed[2], 0.47]);
  // As cut, each face takes its level's colour (the levels from -cutLevels up, then no part).
  const levels = mesh.levels, cutShades = levels ? CutShadeTable(mesh) : null;
  const levelBase = levels ? mesh.cutLevels : 0, noPartBase = levels ? 2 * mesh.cutLevels + 1 : 0;
  const [lx, ly, lz] = PartLight, [hx, hy, hz] = PartHighlight;

  // The faces are filled into the canvas's own pixels, whole pixels as in the window: the
  // canvas's smoothed paths would cost more than the faces themselves and leave seams.
  const ratio = canvas.width / w;
  const raster = new PartRaster(ctx, canvas.width, canvas.height,
                                PartPacked(PartColourOf(css('canvas', ''), [255, 255, 255, 1])));
  const px = [0, 0, 0, 0], py = [0, 0, 0, 0];
  const bx = [0, 0, 0, 0], by = [0, 0, 0, 0];
  // A pass line as a band a pixel wide, filled like the faces.
  const Band = (ax, ay, cx, cy) => {
    let ux = ay - cy, uy = cx - ax;
    const length = Math.hypot(ux, uy);
    const half = 0.55 * ratio;
    if (length > 0) { ux *= half / length; uy *= half / length; } else { ux = half; uy = 0; }
    bx[0] = ax - ux; by[0] = ay - uy; bx[1] = cx - ux; by[1] = cy - uy;
    bx[2] = cx + ux; by[2] = cy + uy; bx[3] = ax + ux; by[3] = ay + uy;
    raster.Fill(bx, by, 4, lineFill);
  };
  for (let i = 0; i < shown; ++i) {
    const f = sorted[i];
    let nx = r00 * normals[3 * f] + r01 * normals[3 * f + 1] + r02 * normals[3 * f + 2];
    let ny = r10 * normals[3 * f] + r11 * normals[3 * f + 1] + r12 * normals[3 * f + 2];
    let nz = r20 * normals[3 * f] + r21 * normals[3 * f + 1] + r22 * normals[3 * f + 2];
    let shade = kinds[f] === 2 ? 2 : 0;
    if (nz < 0 && shade === 0) { nx = -nx; ny = -ny; nz = -nz; shade = 1; }
    // Wrapped a little round the dark side, so faces turned from the light keep their form.
    const diffuse = Math.max(0, (nx * lx + ny * ly + nz * lz + 0.35) / 1.35);
    const shine = Math.pow(Math.max(0, nx * hx + ny * hy + nz * hz), 24);
    const d = Math.round(Math.min(diffuse, 1) * (PartDiffuseLevels - 1));
    const s = Math.round(Math.min(shine, 1) * (PartShineLevels - 1));
    const c = 4 * f;
    const sides = corners[c + 2] === corners[c + 3] ? 3 : 4;
    for (let k = 0; k < sides; ++k) { px[k] = sx[corners[c + k]] * ratio; py[k] = syy[corners[c + k]] * ratio; }
    if (levels) {
      const base = levels[f] === mesh.noPart ? noPartBase : levels[f] + levelBase;
      raster.Fill(px, py, sides, cutShades[(base * PartDiffuseLevels + d) * PartShineLevels + s]);
    } else raster.Fill(px, py, sides, shades[(shade * PartDiffuseLevels + d) * PartShineLevels + s]);
    // A pass line between two faces is drawn with the nearer of them.
    const first = numbers[c], next = numbers[c + 1], before = numbers[c + 2], after = numbers[c + 3];
    if (helix) continue;
    if (first >= 0 && first % every === 0 && (before < 0 || rank[before] < i)) Band(px[0], py[0], px[1], py[1]);
    if (next >= 0 && next % every === 0 && (after < 0 || rank[after] < i)) Band(px[3], py[3], px[2], py[2]);
  }
  raster.Show();

  ctx.fillStyle = css('drawing-text', '#222');
  ctx.font = '12px system-ui, sans-serif';
  ctx.textAlign = 'left';
  ctx.textBaseline = 'alphabetic';
  if (levels) {
    // The line breaks after its first part when it is wider than the view.
    const parts = mesh.line.split(/(?<=\)), /);
    const lines = ctx.measureText(mesh.line).width > w - 16 && parts.length > 1 ? parts : [mesh.line];
    lines.forEach((each, i) => ctx.fillText(each, 8, h - 8 - 15 * (lines.length - 1 - i)));
    DrawCutLegend(ctx, mesh, css);
  } else ctx.fillText(PartLineText(mesh, passesPerLine), 8, h - 8);

  // The helix of spiral finishing on the near side of the part, where the surface faces the viewer.
  if (mesh.spiral) {
    const p = mesh.spiral;
    ctx.strokeStyle = css('start', '#1a8f3a');
    ctx.lineWidth = 1.2;
    ctx.beginPath();
    let drawing = false;
    for (let i = 0; i < p.length; i += 3) {
      const x = p[i], y = p[i + 1], z = p[i + 2];
      if (r21 * y + r22 * z <= 0) { drawing = false; continue; }
      const sx = midX + scale * (r00 * (x - centreX) + r01 * y + r02 * z);
      const sy = midY - scale * (r10 * (x - centreX) + r11 * y + r12 * z);
      if (drawing) ctx.lineTo(sx, sy); else ctx.moveTo(sx, sy);
      drawing = true;
    }
    ctx.stroke();
  }

  // The start of the first pass, hollow when it lies on the far side.
  if (mesh.start) {
    const s = mesh.start, length = 0.08 * reach;
    const Project = (x, y, z) => [midX + scale * (r00 * (x - centreX) + r01 * y + r02 * z),
                                  midY - scale * (r10 * (x - centreX) + r11 * y + r12 * z)];
    const [ax, ay] = Project(s.x, s.y, s.z);
    const [bx, by] = Project(s.x + s.wayX * length, 0, s.z + s.wayZ * length);
    const start = css('start', '#1a8f3a');
    ctx.strokeStyle = ctx.fillStyle = start;
    ctx.lineWidth = 2;
    ctx.beginPath();
    ctx.arc(ax, ay, 4.5, 0, 2 * Math.PI);
    if (r22 >= 0) ctx.fill(); else ctx.stroke();
    let wx = bx - ax, wy = by - ay;
    const pixels = Math.hypot(wx, wy);
    if (pixels > 0.5) {
      wx /= pixels; wy /= pixels;
      const tipX = ax + wx * 36, tipY = ay + wy * 36, sideX = -wy, sideY = wx;
      ctx.beginPath();
      ctx.moveTo(ax, ay);
      ctx.lineTo(tipX - wx * 6, tipY - wy * 6);
      ctx.stroke();
      ctx.beginPath();
      ctx.moveTo(tipX, tipY);
      ctx.lineTo(tipX - wx * 9 + sideX * 4.5, tipY - wy * 9 + sideY * 4.5);
      ctx.lineTo(tipX - wx * 9 - sideX * 4.5, tipY - wy * 9 - sideY * 4.5);
      ctx.closePath();
      ctx.fill();
    }
  }
  Frame();
  return { passesPerLine, faces: shown };
}
