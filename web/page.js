// The page: the fields from fields.js kept in the browser's storage, the fragment picked or
// dropped into the engine's in-memory files, the preview, Convert (in convert-worker.js) with
// its download, and the offline worker (sw.js) with its notice of a new version.
'use strict';

const Folder = '/fragments';
const StoredPrefix = 'tornaline.';
const ApplicationTitle = 'Tornaline Development Program';
const $ = (id) => document.getElementById(id);

let Engine = null;
// The engine loads while the page shows: a fragment picked before it is ready waits for it.
let EngineLoading = null;
let InputName = '';
// The fragment as read, for the converter's engine.
let FragmentBytes = null;
let PreviewTimer = 0;
// Each fragment taken counts one up: of two picks in quick succession, the later one stands.
let Takes = 0;
// What the last conversion and preview handed over, for whoever drives the page (the browser
// test, the bench).
const Page = { lastDownload: null, lastResult: null, lastPreview: null, lastPart: null, partFrame: null };
window.tornaline = Page;
// The Part view drawn at once, past the wait for the screen's next frame (the browser test's timing).
Page.drawPartNow = () => ShowPart();
// How often the engine has read and simulated the fields (an edit: once, whatever shows it).
Page.readings = () => (Engine ? Engine.previewReadings() : 0);

function Stored(key, fallback) {
  try {
    const value = localStorage.getItem(StoredPrefix + key);
    return value === null ? fallback : value;
  } catch (e) {
    return fallback;
  }
}

function Store(key, value) {
  try { localStorage.setItem(StoredPrefix + key, value); } catch (e) { /* storage off: the page still works */ }
}

// One choice's box: a check box, or a list with its label.
function BuildChoice(choice) {
  const box = document.createElement('div');
  const value = Stored(choice.key, choice.default);
  if (choice.check) {
    const label = document.createElement('label');
    label.className = 'check';
    const input = document.createElement('input');
    input.type = 'checkbox';
    input.id = choice.key;
    input.checked = value === choice.check.on;
    input.addEventListener('change', () => {
      Store(choice.key, input.checked ? choice.check.on : choice.check.off);
      SchedulePreview();
    });
    label.title = choice.hint || '';
    label.append(input, ' ' + choice.label);
    box.appendChild(label);
  } else {
    const label = document.createElement('label');
    label.htmlFor = choice.key;
    label.textContent = choice.label;
    const select = document.createElement('select');
    select.id = choice.key;
    select.title = choice.hint || '';
    for (const [word, text] of choice.words) select.add(new Option(text, word));
    select.value = choice.words.some(([word]) => word === value) ? value : choice.default;
    select.addEventListener('change', () => { Store(choice.key, select.value); SchedulePreview(); });
    box.append(label, select);
  }
  return box;
}

function BuildFields() {
  const place = $('fields');
  let group = null;
  let pair = null;
  // The choices of a group close it.
  const CloseGroup = () => {
    for (const choice of TornalineChoices)
      if (group && choice.group === group) place.appendChild(BuildChoice(choice));
  };
  for (const field of TornalineFields) {
    if (field.group !== group) {
      CloseGroup();
      group = field.group;
      const title = document.createElement('div');
      title.className = 'group';
      title.textContent = group;
      place.appendChild(title);
      pair = null;
    }
    const box = document.createElement('div');
    const label = document.createElement('label');
    label.htmlFor = field.key;
    label.textContent = field.label;
    const input = document.createElement('input');
    input.type = 'text';
    input.id = field.key;
    input.title = field.hint || '';
    input.spellcheck = false;
    input.value = Stored(field.key, field.default);
    input.addEventListener('input', () => { Store(field.key, input.value); SchedulePreview(); });
    box.append(label, input);
    // Short fields two to a row, as in the window.
    if (field.wide) {
      place.appendChild(box);
      pair = null;
    } else {
      if (!pair) {
        pair = document.createElement('div');
        pair.className = 'pair';
        place.appendChild(pair);
      }
      pair.appendChild(box);
      if (pair.children.length === 2) pair = null;
    }
  }
  CloseGroup();
  for (const choice of TornalineChoices)
    if (!choice.group) place.appendChild(BuildChoice(choice));
}

// The fields as the engine takes them.
function FieldsNow() {
  const fields = { input: InputName, output: $('output').value };
  for (const field of TornalineFields) fields[field.key] = $(field.key).value;
  for (const choice of TornalineChoices) {
    const input = $(choice.key);
    fields[choice.key] = choice.check ? (input.checked ? choice.check.on : choice.check.off) : input.value;
  }
  return fields;
}

function ShowMessage(caption, text, details) {
  $('message-caption').textContent = caption;
  $('message-text').textContent = text;
  $('message-more').hidden = !details;
  $('message-details').textContent = details || '';
  if (!$('message').open) $('message').showModal();
}

function SchedulePreview() {
  clearTimeout(PreviewTimer);
  // Long enough to span the keys of a word being typed, short enough to feel immediate.
  PreviewTimer = setTimeout(ShowPreview, 300);
}

function ShowPreview() {
  clearTimeout(PreviewTimer);
  const canvas = $('drawing');
  // Drawn in CSS pixels, on a canvas of the screen's own pixels: sharp on a phone.
  const width = Math.max(200, Math.round(canvas.clientWidth || 560));
  const height = Math.round(width * 0.55);
  const ratio = window.devicePixelRatio || 1;
  canvas.width = Math.round(width * ratio);
  canvas.height = Math.round(height * ratio);
  canvas.getContext('2d').setTransform(canvas.width / width, 0, 0, canvas.height / height, 0, 0);
  let preview = null;
  if (Engine && InputName) preview = Engine.preview(FieldsNow(), width, height, PreviewMargin);
  DrawPreview(canvas, width, height, preview);
  Page.lastPreview = preview;
  $('summary').textContent = preview ? preview.line : 'Choose a G-code fragment to see its profile here.';
  $('findings-tally').textContent = (preview && preview.findingsTally) || '';
  $('findings-text').textContent = (preview && preview.findingsText) || '';
  $('findings-button').disabled = !(preview && preview.findingsCount);
  // The exact reading met what only the CAM reading takes: the offer to read it so.
  $('banner-text').textContent = (preview && preview.camHint) || '';
  $('banner').hidden = !(preview && preview.camHint);
  // The part follows the fields with the drawing; it is built again when it is next shown, and
  // the cut simulated again only then.
  PartMesh = undefined;
  CutMesh = undefined;
  if (PartShown()) ShowPart();
}

// The Part tab: the engine's mesh of the part, built again only when the fields or the
// fragment change, and turned, zoomed and drawn again at each frame of a drag.
let PartMesh, CutMesh;
// "drawn": the profile turned round; "cut": the surface the simulated passes leave.
let PartLook = 'drawn';
let PartTurn = Object.assign({}, PartTurnFirst);
let PartFrameAsked = 0;
const PartShown = () => !$('part-box').hidden;

function ShowTab(part) {
  $('tab-profile').setAttribute('aria-selected', String(!part));
  $('tab-part').setAttribute('aria-selected', String(part));
  $('drawing').hidden = part;
  $('part-box').hidden = !part;
  Store('tab', part ? 'part' : 'profile');
  if (part) ShowPart(); else ShowPreview();
}

function ShowPart() {
  cancelAnimationFrame(PartFrameAsked);
  PartFrameAsked = 0;
  const canvas = $('part');
  const width = Math.max(200, Math.round(canvas.clientWidth || 560));
  // On a phone's narrow screen the part takes more height, or it would be small.
  const height = Math.round(width * (width < 500 ? 0.8 : 0.55));
  const ratio = window.devicePixelRatio || 1;
  if (canvas.width !== Math.round(width * ratio) || canvas.height !== Math.round(height * ratio)) {
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
  }
  canvas.getContext('2d').setTransform(canvas.width / width, 0, 0, canvas.height / height, 0, 0);
  const cut = PartLook === 'cut';
  if (!cut && PartMesh === undefined) PartMesh = Engine && InputName ? Engine.partMesh(FieldsNow()) : null;
  if (cut && CutMesh === undefined) {
    CutMesh = Engine && InputName ? Engine.cutMesh(FieldsNow()) : null;
    Page.cutSimulations = (Page.cutSimulations || 0) + 1;
  }
  const mesh = cut ? CutMesh : PartMesh;
  const started = performance.now();
  const drawn = DrawPart(canvas, width, height, mesh, PartTurn);
  Page.partFrame = performance.now() - started;
  Page.partMessage = drawn ? '' : PartMissingText(mesh);
  Page.lastPart = drawn && { passesPerLine: drawn.passesPerLine, faces: drawn.faces, look: PartLook,
                             caption: cut ? mesh.line : PartLineText(mesh, drawn.passesPerLine),
                             leftScale: cut ? mesh.leftScale : null, cutScale: cut ? mesh.cutScale : null,
                             turn: Object.assign({}, PartTurn) };
}

// At most one drawing a frame, however fast the pointer moves.
function AskPartFrame() {
  if (!PartFrameAsked) PartFrameAsked = requestAnimationFrame(ShowPart);
}

function ZoomPart(factor) {
  PartTurn.zoom = Math.min(Math.max(PartTurn.zoom * factor, 0.25), 16);
  AskPartFrame();
}

// One finger or the mouse turns the part (half a degree a pixel); two fingers pinch to zoom.
function TurnPartByHand() {
  const canvas = $('part');
  const pointers = new Map();
  let pinch = 0;
  const Spread = () => {
    const [a, b] = [...pointers.values()];
    return Math.hypot(a.x - b.x, a.y - b.y);
  };
  canvas.addEventListener('pointerdown', (event) => {
    try { canvas.setPointerCapture(event.pointerId); } catch (error) { /* a pointer already gone */ }
    pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (pointers.size === 2) pinch = Spread();
  });
  canvas.addEventListener('pointermove', (event) => {
    const was = pointers.get(event.pointerId);
    if (!was) return;
    const now = { x: event.clientX, y: event.clientY };
    pointers.set(event.pointerId, now);
    if (pointers.size === 2) {
      const spread = Spread();
      if (pinch > 0 && spread > 0) ZoomPart(spread / pinch);
      pinch = spread;
    } else if (pointers.size === 1) {
      PartTurn.yaw = Math.atan2(Math.sin((PartTurn.yaw + 0.5 * (now.x - was.x)) * Math.PI / 180),
                                Math.cos((PartTurn.yaw + 0.5 * (now.x - was.x)) * Math.PI / 180)) * 180 / Math.PI;
      PartTurn.pitch = Math.min(Math.max(PartTurn.pitch + 0.5 * (now.y - was.y), -90), 90);
      AskPartFrame();
    }
  });
  const Up = (event) => {
    pointers.delete(event.pointerId);
    pinch = 0;
  };
  canvas.addEventListener('pointerup', Up);
  canvas.addEventListener('pointercancel', Up);
  // A pointer let go elsewhere (the tab changed under a finger) is not left behind as a pinch.
  canvas.addEventListener('lostpointercapture', Up);
  // One notch of a wheel (about 100 pixels) zooms by a quarter of a doubling.
  canvas.addEventListener('wheel', (event) => {
    event.preventDefault();
    const pixels = event.deltaMode === 1 ? 33 * event.deltaY : event.deltaMode === 2 ? 400 * event.deltaY : event.deltaY;
    ZoomPart(Math.pow(2, -pixels / 400));
  }, { passive: false });
  const Reset = () => { PartTurn = Object.assign({}, PartTurnFirst); AskPartFrame(); };
  canvas.addEventListener('dblclick', Reset);
  $('zoom-in').addEventListener('click', () => ZoomPart(Math.SQRT2));
  $('zoom-out').addEventListener('click', () => ZoomPart(Math.SQRT1_2));
  $('zoom-reset').addEventListener('click', Reset);
  $('tab-profile').addEventListener('click', () => ShowTab(false));
  $('tab-part').addEventListener('click', () => ShowTab(true));
  const Look = (look) => {
    PartLook = look;
    $('look-drawn').setAttribute('aria-checked', String(look === 'drawn'));
    $('look-cut').setAttribute('aria-checked', String(look === 'cut'));
    Store('partLook', look);
    if (PartShown()) ShowPart();
  };
  $('look-drawn').addEventListener('click', () => Look('drawn'));
  $('look-cut').addEventListener('click', () => Look('cut'));
  if (Stored('partLook', 'drawn') === 'cut') Look('cut');
  $('stl-download').addEventListener('click', DownloadStl);
}

// The part as the simulated passes cut it, as the command line's --stl writes it, named after
// the fragment.
function DownloadStl() {
  const stl = Engine && InputName ? Engine.cutStl(FieldsNow()) : null;
  Page.lastStl = null;
  if (!stl || !stl.bytes) {
    $('status').textContent = !InputName ? 'Choose a G-code fragment first.'
      : stl && stl.tooLarge ? 'The STL would not fit in the page\'s memory: write it with the command line\'s --stl.'
      : 'Nothing to export. ' + PartMissingText(Object.assign({ levels: true }, stl));
    return;
  }
  const name = InputName.replace(/\.[^.]*$/, '') + '.stl';
  const blob = new Blob([stl.bytes], { type: 'model/stl' });
  Page.lastStl = { name, size: blob.size, blob };
  Download(blob, name);
}

function ReadAsCam() {
  const box = $('reading');
  box.checked = true;
  box.dispatchEvent(new Event('change'));
  ShowPreview();
}

// Puts the fragment into the engine's files under its own name (a path's folders dropped),
// read from the disk again at each pick or drop.
async function TakeFragment(file) {
  if (!file) return;
  const take = ++Takes;
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    // Gone or changed on the disk between the pick and the reading.
    if (take === Takes) $('status').textContent = 'Cannot open file ' + file.name;
    return;
  }
  if (!Engine) await EngineLoading;
  if (take !== Takes) return;
  if (InputName) Engine.FS.unlink(InputName);
  InputName = file.name.replace(/^.*[\\/]/, '') || 'fragment.nc';
  Engine.FS.writeFile(InputName, bytes);
  FragmentBytes = bytes;
  $('input-name').textContent = InputName;
  $('output').value = Engine.defaultOutputName(InputName);
  $('status').textContent = '';
  $('convert').disabled = false;
  ShowPreview();
}

function Download(blob, name) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// The conversion runs in convert-worker.js, its own engine, off the page's thread; where no
// worker starts (a page opened from a file), here.
let Converter = null;
const ConverterReplies = [];

function StartConverter() {
  try {
    Converter = new Worker('convert-worker.js');
  } catch (error) {
    Converter = null;
    return;
  }
  Converter.onmessage = (event) => ConverterReplies.shift().resolve(event.data);
  Converter.onerror = (event) => {
    event.preventDefault();
    Converter = null;
    for (const reply of ConverterReplies.splice(0)) reply.reject(new Error('the converter did not start'));
  };
}

function ConvertHere(fields) {
  const started = performance.now();
  const result = Engine.convert(fields);
  const milliseconds = performance.now() - started;
  const done = result.outcome === 'finished' || result.outcome === 'problems';
  return { result, file: done ? Engine.takeFile(fields.output, 'application/octet-stream') : null, milliseconds };
}

function ConvertThere(fields) {
  if (!Converter) return Promise.resolve(ConvertHere(fields));
  return new Promise((resolve, reject) => {
    ConverterReplies.push({ resolve, reject });
    Converter.postMessage({ fields, input: InputName, bytes: FragmentBytes });
  }).catch(() => ConvertHere(fields));
}

function Convert() {
  if (Page.converting) return Page.converting;
  const fields = FieldsNow();
  const started = performance.now();
  $('convert').disabled = true;
  Page.converting = ConvertThere(fields).then(({ result, file, milliseconds }) => {
    const statuses = result.statuses;
    $('status').textContent = statuses.length ? statuses[statuses.length - 1] : '';
    for (const box of result.messages) ShowMessage(box.caption, box.text);
    if (file) Download(file, fields.output.replace(/^.*[\\/]/, ''));
    if (result.outcome === 'problems') ShowMessage('Warning', result.report, result.details);
    // The window's standard error report: the application's title as its caption.
    if (result.outcome === 'failed') ShowMessage(ApplicationTitle, result.error);
    Page.lastResult = result;
    Page.lastDownload = file ? { name: fields.output, size: file.size, blob: file, milliseconds: performance.now() - started,
                                 convertMilliseconds: milliseconds }
                             : null;
    return result;
  }).finally(() => {
    Page.converting = null;
    $('convert').disabled = !InputName;
  });
  return Page.converting;
}

// A file dragged anywhere over the page is taken where it is let go; nothing else of the page
// (a field, the drawing) takes it, and the browser does not open it in place of the page.
function TakeDropsAnywhere() {
  const cover = $('drop-cover');
  const HasFiles = (event) => event.dataTransfer && Array.from(event.dataTransfer.types || []).includes('Files');
  window.addEventListener('dragenter', (event) => { if (HasFiles(event)) cover.hidden = false; });
  window.addEventListener('dragover', (event) => {
    if (!HasFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  cover.addEventListener('dragleave', () => { cover.hidden = true; });
  window.addEventListener('drop', (event) => {
    cover.hidden = true;
    if (!event.dataTransfer || !event.dataTransfer.files.length) return;
    event.preventDefault();
    event.stopPropagation();
    TakeFragment(event.dataTransfer.files[0]);
  }, true);
}

// The offline worker keeps this version; a newer one, once kept, is offered and takes over on
// the click, and the page reloads into it. Where there is no worker (a page not served over
// https or from this computer), the page works as it is, online.
function KeepOffline() {
  if (!('serviceWorker' in navigator)) return;
  let reloading = false;
  navigator.serviceWorker.addEventListener('controllerchange', () => { if (reloading) window.location.reload(); });
  const Offer = (worker) => {
    if (!worker || !navigator.serviceWorker.controller) return; // the first version needs no reload
    $('update').hidden = false;
    $('update-button').onclick = () => {
      reloading = true;
      worker.postMessage('take over');
    };
  };
  navigator.serviceWorker.register('sw.js').then((registration) => {
    Page.worker = registration;
    Offer(registration.waiting);
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker.addEventListener('statechange', () => { if (worker.state === 'installed') Offer(worker); });
    });
    // A page left open for days looks for a new version whenever it is shown again.
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible') registration.update().catch(() => {});
    });
  }).catch(() => { /* no offline copy: the page works online */ });
}

async function Start() {
  BuildFields();
  $('findings-button').addEventListener('click', () => $('findings').showModal());
  $('banner-button').addEventListener('click', ReadAsCam);
  $('input-file').addEventListener('change', (event) => {
    TakeFragment(event.target.files[0]);
    // Emptied, so that picking the same file again (after editing it) is a change too.
    event.target.value = '';
  });
  $('output').addEventListener('input', SchedulePreview);
  TakeDropsAnywhere();
  TurnPartByHand();
  if (Stored('tab', 'profile') === 'part') ShowTab(true);
  $('convert').addEventListener('click', Convert);
  window.addEventListener('resize', SchedulePreview);
  window.matchMedia('(prefers-color-scheme: dark)').addEventListener('change', ShowPreview);
  KeepOffline();
  StartConverter();
  ShowPreview();
  EngineLoading = TornalineEngine().then((loaded) => {
    loaded.FS.mkdir(Folder);
    loaded.FS.chdir(Folder);
    Engine = loaded;
  });
  await EngineLoading;
  Page.engine = Engine;
  Page.ready = true;
  ShowPreview();
}

Start();
