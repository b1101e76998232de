// Puts the page together in the site folder, beside the engine that emscripten has written
// there: the static files, the help (docs/help.md) rendered into index.html, and the offline
// worker (sw.js) with the list of files it keeps and a version made of their contents, so that
// any change to any of them is a new version.
//   node make-site.js SOURCE_FOLDER SITE_FOLDER
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [source, site] = process.argv.slice(2);
const web = path.join(source, 'web');

// Each file of the site and where it comes from (null: written here or by emscripten).
const Copied = [
  ['page.js', 'web/page.js'],
  ['convert-worker.js', 'web/convert-worker.js'],
  ['fields.js', 'web/fields.js'],
  ['preview.js', 'web/preview.js'],
  ['part-view.js', 'web/part-view.js'],
  ['style.css', 'web/style.css'],
  ['manifest.webmanifest', 'web/manifest.webmanifest'],
  ['icon.svg', 'app/tornaline.svg'],
  ['icon-32.png', 'app/icons/tornaline-32.png'],
  ['icon-192.png', 'web/icons/tornaline-192.png'],
  ['icon-512.png', 'web/icons/tornaline-512.png'],
];
const Built = ['engine.js', 'engine.wasm'];

function Escape(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

// The inline marks the help uses: `code`, **strong**, *emphasis*, [a link](address).
function Inline(text) {
  const pieces = text.split(/(`[^`]*`)/);
  return pieces.map((piece, i) => {
    if (i % 2 === 1) return '<code>' + Escape(piece.slice(1, -1)) + '</code>';
    return Escape(piece)
      .replace(/\*\*([^*]+)\*\*/g, '<strong>$1</strong>')
      .replace(/\*([^*\s][^*]*)\*/g, '<em>$1</em>')
      .replace(/\[([^\]]+)\]\(([^)\s]+)\)/g, '<a href="$2">$1</a>');
  }).join('');
}

function Cells(row) {
  return row.trim().replace(/^\|/, '').replace(/\|$/, '').split('|').map((cell) => cell.trim());
}

// A heading's anchor: its words in lower case, joined by hyphens.
function Anchor(text) {
  return 'help-' + text.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '');
}

// The Markdown of the help, as far as it goes: headings (one level down, the page has its own
// h1), paragraphs, lists of - and 1., tables, fenced code and pictures on lines of their own.
function RenderMarkdown(text, pictures) {
  const lines = text.replace(/\r\n/g, '\n').split('\n');
  const out = [];
  let i = 0;
  const Blank = (line) => line === undefined || line.trim() === '';
  const Starts = (line) => /^(#{1,6} |```|\||- |\d+\. |!\[)/.test(line);
  while (i < lines.length) {
    const line = lines[i];
    if (Blank(line)) { ++i; continue; }
    let match;
    if ((match = /^(#{1,6}) (.*)$/.exec(line))) {
      const level = Math.min(match[1].length + 1, 6);
      out.push(`<h${level} id="${Anchor(match[2])}">${Inline(match[2])}</h${level}>`);
      ++i;
    } else if (line.startsWith('```')) {
      const code = [];
      for (++i; i < lines.length && !lines[i].startsWith('```'); ++i) code.push(lines[i]);
      ++i;
      out.push('<pre><code>' + Escape(code.join('\n')) + '</code></pre>');
    } else if ((match = /^!\[([^\]]*)\]\(([^)\s]+)\)\s*$/.exec(line))) {
      pictures.push(match[2]);
      out.push(`<p class="picture"><img src="${Escape(match[2])}" alt="${Escape(match[1])}" loading="lazy"></p>`);
      ++i;
    } else if (line.startsWith('|')) {
      const head = Cells(line);
      i += 2; // the row of dashes under the head
      const rows = [];
      for (; i < lines.length && lines[i].startsWith('|'); ++i) rows.push(Cells(lines[i]));
      out.push('<div class="table"><table><thead><tr>' + head.map((cell) => `<th>${Inline(cell)}</th>`).join('') +
               '</tr></thead><tbody>' +
               rows.map((row) => '<tr>' + row.map((cell) => `<td>${Inline(cell)}</td>`).join('') + '</tr>').join('') +
               '</tbody></table></div>');
    } else if (/^(- |\d+\. )/.test(line)) {
      const ordered = /^\d/.test(line);
      const items = [];
      while (i < lines.length && /^(- |\d+\. )/.test(lines[i])) {
        const item = [lines[i].replace(/^(- |\d+\. )/, '')];
        for (++i; i < lines.length && /^ {2,}\S/.test(lines[i]); ++i) item.push(lines[i].trim());
        items.push('<li>' + Inline(item.join(' ')) + '</li>');
        while (Blank(lines[i]) && i + 1 < lines.length && /^(- |\d+\. )/.test(lines[i + 1])) ++i;
      }
      const tag = ordered ? 'ol' : 'ul';
      out.push(`<${tag}>${items.join('')}</${tag}>`);
    } else {
      const paragraph = [];
      for (; i < lines.length && !Blank(lines[i]) && (paragraph.length === 0 || !Starts(lines[i])); ++i)
        paragraph.push(lines[i].trim());
      out.push('<p>' + Inline(paragraph.join(' ')) + '</p>');
    }
  }
  return out.join('\n');
}

function Main() {
  fs.mkdirSync(site, { recursive: true });
  for (const [name, from] of Copied) fs.copyFileSync(path.join(source, from), path.join(site, name));

  // The help's pictures live beside it in docs/: they go beside the page.
  const pictures = [];
  const help = RenderMarkdown(fs.readFileSync(path.join(source, 'docs', 'help.md'), 'utf8'), pictures);
  for (const picture of pictures) fs.copyFileSync(path.join(source, 'docs', picture), path.join(site, picture));
  const page = fs.readFileSync(path.join(web, 'index.html'), 'utf8');
  if (!page.includes('<!-- help -->')) throw new Error('index.html has no <!-- help --> place');
  fs.writeFileSync(path.join(site, 'index.html'), page.replace('<!-- help -->', () => help));

  // The version: the files' names and contents, hashed together.
  const kept = ['index.html', ...Copied.map(([name]) => name), ...pictures, ...Built];
  const hash = crypto.createHash('sha256');
  for (const name of kept) hash.update(name + '\0').update(fs.readFileSync(path.join(site, name)));
  const version = hash.digest('hex').slice(0, 12);
  const worker = fs.readFileSync(path.join(web, 'sw.js'), 'utf8')
    .replace("'@VERSION@'", () => JSON.stringify(version))
    .replace("['@FILES@']", () => JSON.stringify(['./', ...kept]));
  if (!worker.includes(version)) throw new Error('sw.js has no version place');
  fs.writeFileSync(path.join(site, 'sw.js'), worker);
}

if (require.main === module) Main();
module.exports = { RenderMarkdown };
