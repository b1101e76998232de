// Draws the profile as the window's preview does: the turned part, the stock and its roughing
// layers, the rotary axis, the profile mirrored below it, rapids dashed, feed moves solid, the
// start with the forward pass's way, the clearance plane (red when the passes reach it), the
// axes' names and a scale bar. The engine (Binding.cpp) has already put every point in canvas pixels.
'use strict';

// The window's colours; style.css gives them again, and their dark counterparts, as --name.
const PreviewColours = {
  canvas: '#fff', feed: '#1f4ea8', rapid: '#d06020', part: '#ecd9b8', mirror: '#a88a5c', start: '#1a8f3a',
  clearance: '#707070', clash: '#d02020', stock: '#707070', frame: '#a0a0a0', 'drawing-text': '#222',
  placeholder: '#888',
};

function PaletteOf(element) {
  const style = getComputedStyle(element);
  const palette = {};
  for (const [name, fallback] of Object.entries(PreviewColours))
    palette[name] = style.getPropertyValue('--' + name).trim() || fallback;
  return palette;
}
// Room around the drawing for the start marker, the pen and the scale bar (as the window).
const PreviewMargin = 22;
// More line points than a smooth wide pen draws in a blink: thin lines then.
const DenseLinePoints = 40000;

function LengthText(mm) {
  const Round = (x) => String(Number(x.toPrecision(6)));
  return mm >= 1000 ? Round(mm / 1000) + ' m' : Round(mm) + ' mm';
}

function StrokePath(ctx, points, stroke, mirrorY) {
  ctx.beginPath();
  for (let i = stroke.begin; i < stroke.end; ++i) {
    const x = points[2 * i], y = mirrorY === null ? points[2 * i + 1] : 2 * mirrorY - points[2 * i + 1];
    if (i === stroke.begin) ctx.moveTo(x, y); else ctx.lineTo(x, y);
  }
  ctx.stroke();
}

// Draws into canvas, whose context is set to W by H CSS pixels.
function DrawPreview(canvas, w, h, preview) {
  const ctx = canvas.getContext('2d');
  const colour = PaletteOf(canvas);
  const font = '12px system-ui, sans-serif';
  ctx.setLineDash([]);
  ctx.fillStyle = colour.canvas;
  ctx.fillRect(0, 0, w, h);
  ctx.strokeStyle = colour.frame;
  ctx.lineWidth = 1;
  ctx.strokeRect(0.5, 0.5, w - 1, h - 1);
  if (!preview || !preview.points || preview.points.length === 0) {
    ctx.fillStyle = colour.placeholder;
    ctx.font = '14px system-ui, sans-serif';
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText('No profile to draw', w / 2, h / 2);
    return;
  }
  const points = preview.points;

  // The part the passes leave, a pixel column at a time.
  ctx.fillStyle = colour.part;
  const tops = preview.partTops, bottoms = preview.partBottoms;
  for (let c = 0; c < tops.length; ++c)
    if (!Number.isNaN(tops[c])) ctx.fillRect(c, tops[c], 1, bottoms[c] - tops[c]);

  // The stock's outline, solid, and the roughing layers, dotted, across the profile and mirrored.
  if (preview.stock) {
    const stock = preview.stock;
    const Across = (y) => {
      ctx.beginPath();
      ctx.moveTo(stock.left, y); ctx.lineTo(stock.right, y);
      ctx.moveTo(stock.left, 2 * preview.axisY - y); ctx.lineTo(stock.right, 2 * preview.axisY - y);
      ctx.stroke();
    };
    ctx.strokeStyle = colour.stock;
    ctx.lineWidth = 1;
    ctx.setLineDash([1, 2]);
    for (const y of stock.levels) Across(y);
    ctx.setLineDash([]);
    ctx.lineWidth = 1.5;
    Across(stock.radius);
  }

  // The rotary axis.
  ctx.strokeStyle = colour.frame;
  ctx.lineWidth = 1;
  ctx.setLineDash([6, 3, 1, 3]);
  ctx.beginPath();
  ctx.moveTo(1, preview.axisY);
  ctx.lineTo(w - 1, preview.axisY);
  ctx.stroke();

  const dense = points.length / 2 > DenseLinePoints / 2;
  ctx.lineCap = 'round';
  ctx.lineJoin = 'round';
  ctx.setLineDash([]);
  ctx.strokeStyle = colour.mirror;
  ctx.lineWidth = dense ? 1 : 1.5;
  for (const stroke of preview.strokes) StrokePath(ctx, points, stroke, preview.axisY);
  ctx.strokeStyle = colour.rapid;
  ctx.setLineDash([6, 4]);
  for (const stroke of preview.strokes) if (stroke.rapid) StrokePath(ctx, points, stroke, null);
  ctx.setLineDash([]);
  ctx.strokeStyle = colour.feed;
  ctx.lineWidth = dense ? 1 : 2;
  for (const stroke of preview.strokes) if (!stroke.rapid) StrokePath(ctx, points, stroke, null);
  // The helix of spiral finishing seen from the side: each turn one wave across the part.
  if (preview.spiral) {
    ctx.strokeStyle = colour.start;
    ctx.lineWidth = 1;
    StrokePath(ctx, preview.spiral, { begin: 0, end: preview.spiral.length / 2 }, null);
  }

  if (preview.start) {
    const s = preview.start;
    ctx.fillStyle = ctx.strokeStyle = colour.start;
    ctx.lineWidth = 2;
    ctx.beginPath();
    ctx.arc(s.x, s.y, 4, 0, 2 * Math.PI);
    ctx.fill();
    const tipX = s.x + s.wayX * 30, tipY = s.y + s.wayY * 30;
    ctx.beginPath();
    ctx.moveTo(s.x, s.y);
    ctx.lineTo(tipX - s.wayX * 6, tipY - s.wayY * 6);
    ctx.stroke();
    ctx.beginPath();
    ctx.moveTo(tipX, tipY);
    ctx.lineTo(tipX - s.wayX * 9 - s.wayY * 4.5, tipY - s.wayY * 9 + s.wayX * 4.5);
    ctx.lineTo(tipX - s.wayX * 9 + s.wayY * 4.5, tipY - s.wayY * 9 - s.wayX * 4.5);
    ctx.closePath();
    ctx.fill();
  }

  ctx.font = font;
  ctx.textBaseline = 'alphabetic';
  const ascent = 11;
  // The plane the tool rises to between passes; the A axis turns with the tool on it.
  if (preview.clearance) {
    const plane = preview.clearance;
    const y = Math.floor(plane.y) + 0.5; // on a pixel row, crisp
    const tint = plane.reached ? colour.clash : colour.clearance;
    ctx.strokeStyle = ctx.fillStyle = tint;
    ctx.lineWidth = plane.reached ? 2 : 1;
    ctx.setLineDash([6, 4]);
    ctx.beginPath();
    ctx.moveTo(1, y);
    ctx.lineTo(w - 1, y);
    ctx.stroke();
    ctx.setLineDash([]);
    const text = plane.reached ? 'The profile reaches the clearance plane' : 'Clearance';
    ctx.textAlign = 'right';
    ctx.fillText(text, w - 8, y - 4 < ascent ? y + ascent + 2 : y - 4);
  }

  // The axes' names: X along the rotary axis, Z (the fragment's Y) up.
  ctx.fillStyle = colour['drawing-text'];
  ctx.textAlign = 'right';
  ctx.fillText('X', w - 8, preview.axisY + ascent + 2);
  ctx.textAlign = 'left';
  ctx.fillText('Z', 6, ascent + 4);

  // A scale bar, so a half-millimetre part and a two-metre one are told apart at a glance.
  if (preview.scaleBar > 0) {
    const left = 8, base = h - 8, right = left + preview.scaleBar * preview.scale;
    ctx.strokeStyle = colour['drawing-text'];
    ctx.lineWidth = 1;
    ctx.beginPath();
    ctx.moveTo(left, base); ctx.lineTo(right, base);
    ctx.moveTo(left, base - 3); ctx.lineTo(left, base + 3);
    ctx.moveTo(right, base - 3); ctx.lineTo(right, base + 3);
    ctx.stroke();
    ctx.fillText(LengthText(preview.scaleBar), right + 5, base + 4);
  }
}
