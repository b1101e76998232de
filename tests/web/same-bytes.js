// The browser build converts every fixture as the command line does, byte for byte:
//   node same-bytes.js TORNALINE_CLI SITE_FOLDER FIXTURE_FOLDER...
// Each fixture with both readings, both controllers, a clearance plane most profiles reach and
// one none does; the output file, the outcome and the engine's message must all be the same.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

const [cli, site, ...folders] = process.argv.slice(2);
const { TornalineFields, TornalineChoices } = require(path.resolve(site, 'fields.js'));

function FixturesIn(folder) {
  const found = [];
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const place = path.join(folder, entry.name);
    if (entry.isDirectory()) found.push(...FixturesIn(place));
    else if (/\.(nc|ngc|tap|gcode)$/i.test(entry.name)) found.push(place);
  }
  return found.sort();
}

// The command line's arguments for the page's fields, from the same table the page is built from.
function CliArguments(fields) {
  const args = [];
  // An optional field left empty is an option not given, and so is a choice left as it was: the
  // command line refuses a rotary letter beside grbl 1.1 on Y, where the page only greys it.
  for (const field of TornalineFields) {
    // The page keeps the angular step beside a stepover, which the command line refuses.
    if (field.key === 'stepAngle' && (fields.stepover || fields.scallop)) continue;
    if (fields[field.key] !== '' || field.default !== '') args.push(field.option, fields[field.key]);
  }
  for (const choice of TornalineChoices) {
    if (fields[choice.key] === choice.default) continue;
    if (choice.flag) args.push(choice.option);
    else args.push(choice.option, fields[choice.key]);
  }
  return args;
}

function Defaults() {
  const fields = {};
  for (const field of [...TornalineFields, ...TornalineChoices]) fields[field.key] = field.default;
  return fields;
}

// A message cut to a line's length for the failure report.
function Short(text) {
  const quoted = JSON.stringify(text || '');
  return quoted.length > 200 ? quoted.slice(0, 200) + `... (${text.length} characters)` : quoted;
}

// What tornaline-cli says on stderr for each outcome: the refusal, the report, the error.
function Agrees(web, native) {
  switch (web.outcome) {
    case 'finished': return native.status === 0;
    case 'problems': return native.status === 2 && native.stderr.startsWith(web.message);
    case 'refused': return native.status === 1 && native.stderr === web.message + '\n';
    case 'failed': return native.status === 1 && native.stderr === web.error + '\n';
  }
  return false;
}

async function Main() {
  const engine = await require(path.resolve(site, 'engine.js'))({
    // This emscripten fetches its module under a node that has fetch: handed over instead.
    wasmBinary: fs.readFileSync(path.join(site, 'engine.wasm')),
    print: () => {}, printErr: () => {},
  });
  engine.FS.mkdir('/fragments');
  engine.FS.chdir('/fragments');
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tornaline-same-bytes-'));
  let passed = 0, failed = 0;
  const Fail = (what) => { ++failed; console.log('FAIL ' + what); };

  const fixtures = folders.flatMap(FixturesIn);
  for (const fixture of fixtures) {
    const name = path.basename(fixture);
    const output = name.replace(/\.[^.]*$/, '') + ' Profile.nc';
    engine.FS.writeFile(name, fs.readFileSync(fixture));
    // The rotary choices, the stock and the tool each once, far from the profile; the two readings and the
    // first two controllers at both clearances.
    const runs = [];
    for (const reading of ['exact', 'cam']) {
      for (const dialect of ['linuxcnc', 'grbl'])
        for (const clearance of ['10', '100000']) runs.push({ reading, dialect, clearance });
      runs.push({ reading, dialect: 'grbl-y', clearance: '100000', unwind: 'yes' });
      runs.push({ reading, rotaryAxis: 'B', reverseRotary: 'yes', clearance: '100000' });
      runs.push({ reading, clearance: '100000', stockDiameter: '100', roughingDepth: '7', stepover: '21.8' });
      // Read as the part's outline: the tool tip's path over it, for a ball and a V-bit.
      runs.push({ reading, clearance: '100000', tool: 'ball', toolDiameter: '6', outline: 'yes' });
      runs.push({ reading, clearance: '100000', tool: 'v', toolDiameter: '3', toolAngle: '60', outline: 'yes' });
      // The step a scallop height gives for the part read.
      runs.push({ reading, clearance: '100000', tool: 'ball', toolDiameter: '6', scallop: '0.2' });
    }
    for (const run of runs) {
          const fields = { ...Defaults(), header: 'F300', ...run };
          const what = `${path.relative(process.cwd(), fixture)} ${JSON.stringify(run)}`;
          const nativeOutput = path.join(scratch, output);
          fs.rmSync(nativeOutput, { force: true });
          const native = spawnSync(cli, [...CliArguments(fields), fixture, nativeOutput], { encoding: 'latin1', maxBuffer: 1 << 30 });
          const web = engine.convert({ ...fields, input: name, output });
          // Taken as the page takes its download: the pieces the output left the engine's memory in.
          const webBytes = engine.FS.analyzePath(output).exists
                             ? Buffer.from(await engine.takeFile(output).arrayBuffer()) : null;
          const nativeBytes = fs.existsSync(nativeOutput) ? fs.readFileSync(nativeOutput) : null;
          if (!webBytes !== !nativeBytes) Fail(`${what}: written by ${webBytes ? 'the page' : 'the command line'} only`);
          else if (webBytes && !webBytes.equals(nativeBytes)) Fail(`${what}: the outputs differ`);
          else if (!Agrees(web, native))
            Fail(`${what}: page ${web.outcome} ${Short(web.message || web.error)}, command line ` +
                 `${native.status} ${Short(native.stderr)}`);
          else ++passed;
        }
    engine.FS.unlink(name);
  }

  // Past 1 GB the page refuses, before it writes anything, as the command line refuses 4 GB.
  const lines = ['G0 X0 Y5'];
  for (let i = 1; i <= 2000; ++i) lines.push(`G1 X${i / 10} Y${5 + (i % 7) / 10} F300`);
  engine.FS.writeFile('long.nc', lines.join('\n') + '\n');
  const big = engine.convert({ ...Defaults(), input: 'long.nc', output: 'long Profile.nc', stepAngle: '0.01' });
  if (big.outcome === 'refused' && /^The output would hold \d+\.\d GB, more than\nthe 1 GB a browser page can write\n\nConversion Aborted\.$/.test(big.message) &&
      !engine.FS.analyzePath('long Profile.nc').exists)
    ++passed;
  else Fail(`over 1 GB: ${big.outcome} ${JSON.stringify(big.message)}`);

  // A total angle of 0 or less: the page names its own Reversed box, where the command line
  // names --reverse-rotary.
  const backwards = engine.convert({ ...Defaults(), input: 'long.nc', output: 'long Profile.nc', totalAngle: '-360' });
  if (backwards.outcome === 'refused' && backwards.message ===
      'The angle to be profiled must be above 0\n(tick Reversed to turn the other way)\n\nConversion Aborted.')
    ++passed;
  else Fail(`a total below 0: ${backwards.outcome} ${JSON.stringify(backwards.message)}`);

  // A program of many pieces (some 30 MB, the pieces 8 MB): joined in order, none lost at a seam.
  const longFile = path.join(scratch, 'long.nc'), longOutput = path.join(scratch, 'long Profile.nc');
  fs.writeFileSync(longFile, lines.join('\n') + '\n');
  const many = { ...Defaults(), header: 'F300', stepAngle: '0.5', clearance: '20' };
  const native = spawnSync(cli, [...CliArguments(many), longFile, longOutput]);
  const web = engine.convert({ ...many, input: 'long.nc', output: 'long Profile.nc' });
  const webBytes = web.outcome === 'finished' ? Buffer.from(await engine.takeFile('long Profile.nc').arrayBuffer()) : null;
  if (native.status === 0 && webBytes && webBytes.length > 3 * (8 << 20) && webBytes.equals(fs.readFileSync(longOutput))) ++passed;
  else Fail(`a long program: page ${web.outcome} ${webBytes && webBytes.length} bytes, command line ${native.status}`);

  // The same program sent to a sink, as the page's worker sends it into the browser's storage.
  const sunk = [];
  engine.sendOutputTo({
    write(view, { at }) { sunk.push([at, Buffer.from(view)]); return view.length; },
    truncate(size) { if (size === 0) sunk.length = 0; },
  });
  const toSink = engine.convert({ ...many, input: 'long.nc', output: 'long Profile.nc' });
  const left = toSink.outcome === 'finished' ? engine.takeFile('long Profile.nc') : 'none';
  const inOrder = sunk.every(([at], i) => at === (i === 0 ? 0 : sunk[i - 1][0] + sunk[i - 1][1].length));
  if (left === null && inOrder && Buffer.concat(sunk.map(([, bytes]) => bytes)).equals(fs.readFileSync(longOutput))) ++passed;
  else Fail(`a long program into a sink: ${toSink.outcome}, ${sunk.length} writes, in order ${inOrder}`);

  // A full store: the engine's own message, and no file left behind.
  engine.sendOutputTo({
    write() { throw Object.assign(new Error('full'), { name: 'QuotaExceededError' }); },
    truncate() {},
  });
  const full = engine.convert({ ...many, input: 'long.nc', output: 'long Profile.nc' });
  engine.sendOutputTo(null);
  if (full.outcome === 'failed' && /Cannot create file long Profile\.nc\nNo space left on device/.test(full.error) &&
      engine.FS.readdir('.').filter((name) => name !== '.' && name !== '..' && name !== 'long.nc').length === 0)
    ++passed;
  else Fail(`a full store: ${full.outcome} ${JSON.stringify(full.error)} ${engine.FS.readdir('.')}`);

  fs.rmSync(scratch, { recursive: true, force: true });
  console.log(`${fixtures.length} fixtures`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 && passed > 0 ? 0 : 1;
}

Main().catch((error) => { console.error(error); process.exitCode = 1; });
