// Draws the profile as the window's preview does: the turned part, the rotary axis, the profile
// mirrored below it, rapids dashed, feed moves solid, the start with the forward pass's way,
// and a scale bar. The engine (Binding.cpp) has already put every point in canvas pixels.
'use strict';

const PreviewColours = {
  feed: '#1f4ea8', rapid: '#d06020', part: '#ecd9b8', mirror: '#a88a5c', start: '#1a8f3a',
  frame: '#a0a0a0', text: '#222', placeholder: '#888',
};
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

function DrawPreview(canvas, preview) {
  const ctx = canvas.getContext('2d');
  const w = canvas.width, h = canvas.height;
  ctx.setLineDash([]);
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, w, h);
  ctx.strokeStyle = PreviewColours.frame;
  ctx.lineWidth = 1;
  ctx.strokeRect(0.5, 0.5, w - 1, h - 1);
  if (!preview || !preview.points || preview.points.length === 0) {
    ctx.fillStyle = PreviewColours.placeholder;
    ctx.font = '14px system-ui, sans-serif';
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText('No profile to draw', w / 2, h / 2);
    return;
  }
  const points = preview.points;

  // The part the passes leave, a pixel column at a time.
  ctx.fillStyle = PreviewColours.part;
  const tops = preview.partTops, bottoms = preview.partBottoms;
  for (let c = 0; c < tops.length; ++c)
    if (!Number.isNaN(tops[c])) ctx.fillRect(c, tops[c], 1, bottoms[c] - tops[c]);

  // The rotary axis.
  ctx.strokeStyle = PreviewColours.frame;
  ctx.setLineDash([6, 3, 1, 3]);
  ctx.beginPath();
  ctx.moveTo(1, preview.axisY);
  ctx.lineTo(w - 1, preview.axisY);
  ctx.stroke();

  const dense = points.length / 2 > DenseLinePoints / 2;
  ctx.lineCap = 'round';
  ctx.lineJoin = 'round';
  ctx.setLineDash([]);
  ctx.strokeStyle = PreviewColours.mirror;
  ctx.lineWidth = dense ? 1 : 1.5;
  for (const stroke of preview.strokes) StrokePath(ctx, points, stroke, preview.axisY);
  ctx.strokeStyle = PreviewColours.rapid;
  ctx.setLineDash([6, 4]);
  for (const stroke of preview.strokes) if (stroke.rapid) StrokePath(ctx, points, stroke, null);
  ctx.setLineDash([]);
  ctx.strokeStyle = PreviewColours.feed;
  ctx.lineWidth = dense ? 1 : 2;
  for (const stroke of preview.strokes) if (!stroke.rapid) StrokePath(ctx, points, stroke, null);

  if (preview.start) {
    const s = preview.start;
    ctx.fillStyle = ctx.strokeStyle = PreviewColours.start;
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

  // A scale bar, so a half-millimetre part and a two-metre one are told apart at a glance.
  if (preview.scaleBar > 0) {
    const left = 8, base = h - 8, right = left + preview.scaleBar * preview.scale;
    ctx.strokeStyle = ctx.fillStyle = PreviewColours.text;
    ctx.lineWidth = 1;
    ctx.beginPath();
    ctx.moveTo(left, base); ctx.lineTo(right, base);
    ctx.moveTo(left, base - 3); ctx.lineTo(left, base + 3);
    ctx.moveTo(right, base - 3); ctx.lineTo(right, base + 3);
    ctx.stroke();
    ctx.font = '12px system-ui, sans-serif';
    ctx.textAlign = 'left';
    ctx.textBaseline = 'alphabetic';
    ctx.fillText(LengthText(preview.scaleBar), right + 5, base + 4);
  }
}
