// The page: the fields from fields.js kept in the browser's storage, the fragment picked or
// dropped into the engine's in-memory files, the preview, and Convert with its download.
'use strict';

const Folder = '/fragments';
const StoredPrefix = 'tornaline.';
const ApplicationTitle = 'Tornaline Development Program';
const $ = (id) => document.getElementById(id);

let Engine = null;
// The engine loads while the page shows: a fragment picked before it is ready waits for it.
let EngineLoading = null;
let InputName = '';
let PreviewTimer = 0;
// What the last conversion handed over, for whoever drives the page (the browser test, the bench).
const Page = { lastDownload: null, lastResult: null };
window.tornaline = Page;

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

function BuildFields() {
  const place = $('fields');
  let group = null;
  let pair = null;
  for (const field of TornalineFields) {
    if (field.group !== group) {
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
  for (const choice of TornalineChoices) {
    const box = document.createElement('div');
    const value = Stored(choice.key, choice.default);
    if (choice.check) {
      const label = document.createElement('label');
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
    $('fields').appendChild(box);
  }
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
  const canvas = $('drawing');
  canvas.width = Math.max(320, Math.round(canvas.clientWidth || 560));
  canvas.height = Math.round(canvas.width * 0.55);
  if (!Engine || !InputName) {
    DrawPreview(canvas, null);
    $('summary').textContent = 'Choose a G-code fragment to see its profile here.';
    $('findings-tally').textContent = '';
    $('findings-button').disabled = true;
    return;
  }
  const preview = Engine.preview(FieldsNow(), canvas.width, canvas.height, PreviewMargin);
  DrawPreview(canvas, preview);
  $('summary').textContent = preview.line;
  $('findings-tally').textContent = preview.findingsTally || '';
  $('findings-text').textContent = preview.findingsText || '';
  $('findings-button').disabled = !preview.findingsCount;
}

// Puts the fragment into the engine's files under its own name (a path's folders dropped).
async function TakeFragment(file) {
  if (!file) return;
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (!Engine) await EngineLoading;
  if (InputName) Engine.FS.unlink(InputName);
  InputName = file.name.replace(/^.*[\\/]/, '') || 'fragment.nc';
  Engine.FS.writeFile(InputName, bytes);
  $('input-name').textContent = InputName;
  $('output').value = Engine.defaultOutputName(InputName);
  $('status').textContent = '';
  $('convert').disabled = false;
  ShowPreview();
}

// The program the engine wrote, as the pieces it left the engine's memory in (output-pieces.js),
// and the file removed.
function TakeOutput(name) {
  return Engine.takeFile(name, 'application/octet-stream');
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

function Convert() {
  const fields = FieldsNow();
  const started = performance.now();
  const result = Engine.convert(fields);
  const converted = performance.now();
  const statuses = result.statuses;
  $('status').textContent = statuses.length ? statuses[statuses.length - 1] : '';
  for (const box of result.messages) ShowMessage(box.caption, box.text);
  let blob = null;
  if (result.outcome === 'finished' || result.outcome === 'problems') {
    blob = TakeOutput(fields.output);
    Download(blob, fields.output.replace(/^.*[\\/]/, ''));
  }
  if (result.outcome === 'problems') ShowMessage('Warning', result.report, result.details);
  // The window's standard error report: the application's title as its caption.
  if (result.outcome === 'failed') ShowMessage(ApplicationTitle, result.error);
  Page.lastResult = result;
  Page.lastDownload = blob ? { name: fields.output, size: blob.size, blob, milliseconds: performance.now() - started,
                             convertMilliseconds: converted - started }
                           : null;
  return result;
}

async function Start() {
  BuildFields();
  $('findings-button').addEventListener('click', () => $('findings').showModal());
  $('input-file').addEventListener('change', (event) => TakeFragment(event.target.files[0]));
  $('output').addEventListener('input', SchedulePreview);
  const drop = $('drop');
  drop.addEventListener('dragover', (event) => { event.preventDefault(); drop.classList.add('over'); });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    TakeFragment(event.dataTransfer.files[0]);
  });
  $('convert').addEventListener('click', Convert);
  window.addEventListener('resize', SchedulePreview);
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
