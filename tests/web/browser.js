// The page in a real browser: Debian's chromium, headless, serving a copy of the built folder
// with `python3 -m http.server` as a user would. It picks a fragment, converts it, and the
// download must hold the command line's bytes; a refusal must show the engine's own text; the
// fields must come back after a reload; a fragment dropped anywhere is taken, a file picked
// again is read again, CAM output is offered the CAM reading; the Part view shows the part as
// cut and downloads it as the command line's STL; the page is an installable app
// that opens and converts with the server gone and offers its next version; on a phone's
// 390 px it keeps to one column with fingers' targets.
//   node browser.js TORNALINE_CLI SITE_FOLDER FRAGMENT [SCREENSHOT.png]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn, spawnSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const [cli, site, fragment, screenshot] = process.argv.slice(2);
const Chromium = process.env.CHROMIUM || '/usr/bin/chromium';

// Serves the folder on the loopback (a free port, or Port); resolves to the server and its address.
function Serve(folder, port = 0) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', folder],
                         { stdio: ['ignore', 'pipe', 'ignore'] });
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const found = /port (\d+)/.exec(said);
      if (found) resolve({ server, port: Number(found[1]), url: `http://127.0.0.1:${found[1]}/` });
    });
    server.on('exit', () => reject(new Error('http.server ended: ' + said)));
    setTimeout(() => reject(new Error('http.server did not start')), 20000);
  });
}

async function SetField(page, id, value) {
  await page.$eval('#' + id, (input, text) => {
    input.value = text;
    input.dispatchEvent(new Event('input', { bubbles: true }));
  }, value);
}

// Drops a file with Text as its contents on the element Selector, as a user's drag would end.
async function DropOn(page, selector, name, text) {
  await page.$eval(selector, (target, fileName, contents) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([contents], fileName));
    target.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, name, text);
  await page.waitForFunction((fileName) => document.getElementById('input-name').textContent === fileName, {}, name);
}

const Wait = (milliseconds) => new Promise((done) => setTimeout(done, milliseconds));

// The Part view's pixels: how many differ from its ground inside the middle half of the canvas,
// how many are tinted the stock's blue there, and a digest of the whole picture.
async function PartPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('part');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    // The ground: near the top left corner, inside the frame, clear of the part and the buttons.
    const corner = Math.round(6 * canvas.width / canvas.clientWidth);
    const ground = data.slice(4 * (canvas.width * corner + corner), 4 * (canvas.width * corner + corner) + 3);
    let drawn = 0, blue = 0, digest = 0;
    for (let y = 0; y < canvas.height; ++y)
      for (let x = 0; x < canvas.width; ++x) {
        const i = 4 * (y * canvas.width + x);
        digest = (digest * 31 + data[i] + 7 * data[i + 1] + 13 * data[i + 2]) >>> 0;
        if (x < canvas.width / 4 || x > 3 * canvas.width / 4 || y < canvas.height / 4 || y > 3 * canvas.height / 4) continue;
        const off = Math.abs(data[i] - ground[0]) + Math.abs(data[i + 1] - ground[1]) + Math.abs(data[i + 2] - ground[2]);
        if (off > 12) ++drawn;
        if (data[i + 2] > data[i] + 8) ++blue;
      }
    return { drawn, blue, digest, area: canvas.width * canvas.height / 4, groundSum: ground[0] + ground[1] + ground[2] };
  });
}

// Waits until the Part view has drawn a frame since Before (a digest), or half a second.
async function PartChanged(page, before) {
  for (let waited = 0; waited < 500; waited += 50) {
    await Wait(50);
    const now = await PartPixels(page);
    if (now.digest !== before.digest) return now;
  }
  return PartPixels(page);
}

// Presses at the middle of the Part view and drags by Dx, Dy in steps, as a mouse does.
async function DragPart(page, dx, dy) {
  const box = await (await page.$('#part')).boundingBox();
  const x = box.x + box.width / 2, y = box.y + box.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  for (let step = 1; step <= 5; ++step) await page.mouse.move(x + dx * step / 5, y + dy * step / 5);
  await page.mouse.up();
}

// Presses Convert and waits for the conversion, which runs in the page's worker, to end.
async function ConvertIn(page) {
  await page.click('#convert');
  await page.evaluate(() => window.tornaline.converting);
}

async function Main() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tornaline-browser-'));
  const downloads = path.join(scratch, 'downloads');
  fs.mkdirSync(downloads);
  // A copy is served: the test makes a next version of it.
  const served = path.join(scratch, 'site');
  fs.cpSync(site, served, { recursive: true });
  let { server, port, url } = await Serve(served);
  const browser = await puppeteer.launch({
    executablePath: Chromium,
    headless: true,
    userDataDir: path.join(scratch, 'profile'),
    // A closed network: nothing of the browser's own is to go out.
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--window-size=1280,800'],
    defaultViewport: { width: 1280, height: 800 },
  });
  let passed = 0, failed = 0;
  const Check = (ok, what) => {
    if (ok) ++passed;
    else { ++failed; console.log('FAIL ' + what); }
  };

  // The download of Name, once the browser has finished writing it, taken out of the folder.
  const Downloaded = async (name) => {
    const file = path.join(downloads, name);
    for (let waited = 0; waited < 30000; waited += 100) {
      if (fs.existsSync(file) && !fs.existsSync(file + '.crdownload')) {
        await Wait(100);
        const bytes = fs.readFileSync(file);
        fs.rmSync(file);
        return bytes;
      }
      await Wait(100);
    }
    throw new Error('no download: ' + name);
  };
  // The command line's output for the fragment File with Options, or null when it writes none.
  const Native = (options, file) => {
    const output = path.join(scratch, 'native.nc');
    fs.rmSync(output, { force: true });
    const run = spawnSync(cli, [...options, file, output], { encoding: 'latin1' });
    return { run, bytes: fs.existsSync(output) ? fs.readFileSync(output) : null };
  };
  const Same = (bytes, native) => native.bytes !== null && bytes.equals(native.bytes);
  const Text = (page, selector) => page.$eval(selector, (element) => element.textContent);

  // Anything the page asks of another host, and any request that fails, is a fault.
  const Watch = (page, errors) => {
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('request', (request) => {
      if (!request.url().startsWith(`http://127.0.0.1:${port}/`) && !/^(data|blob):/.test(request.url()))
        errors.push('a request outside: ' + request.url());
    });
    page.on('response', (response) => { if (response.status() >= 400) errors.push(response.status() + ' ' + response.url()); });
  };

  try {
    const page = await browser.newPage();
    const errors = [];
    Watch(page, errors);
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.goto(url);
    await page.waitForFunction(() => window.tornaline && window.tornaline.ready, { timeout: 30000 });

    // The first look: what it is, the help in the page, Convert on the first screen.
    Check(await Text(page, 'h1') === 'Tornaline' && /G-code fragment/.test(await Text(page, '#tagline')), 'the heading and its sentence');
    Check(await page.$$eval('#help h2, #help h3', (heads) => heads.map((head) => head.textContent))
            .then((heads) => heads.includes('Which reading to choose') && heads.includes('Messages')), 'the help in the page');
    Check(await page.$eval('#convert', (button) => button.getBoundingClientRect().bottom <= window.innerHeight),
          'Convert on the first screen');

    // An installable app: the manifest as the browser reads it, its icons, and nothing missing.
    await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 30000 });
    const { manifest, errors: manifestErrors } = await session.send('Page.getAppManifest');
    Check(manifestErrors.length === 0 && manifest && manifest.name === 'Tornaline' && manifest.startUrl === url &&
          manifest.display === 'kStandalone', 'the manifest: ' + JSON.stringify(manifest));
    const icons = manifest ? manifest.icons.map((icon) => icon.sizes) : [];
    Check(icons.includes('192x192') && icons.includes('512x512'), 'the manifest\'s icons: ' + icons);
    Check(await page.evaluate(async (list) => {
      for (const icon of list) {
        if (!/^[1-9]\d*x\d+$/.test(icon.sizes)) continue; // an SVG's is 0x0: any size
        const picture = new Image();
        picture.src = icon.url;
        await picture.decode();
        if (`${picture.naturalWidth}x${picture.naturalHeight}` !== icon.sizes) return false;
      }
      return true;
    }, manifest ? manifest.icons : []), 'each icon has its size');
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    Check(installabilityErrors.length === 0, 'installable: ' + JSON.stringify(installabilityErrors));

    // The fields as a user sets them, then the fragment picked.
    await SetField(page, 'header', 'F300');
    await SetField(page, 'clearance', '20');
    await (await page.$('#input-file')).uploadFile(fragment);
    await page.waitForFunction(() => !document.getElementById('convert').disabled);
    const name = path.basename(fragment).replace(/\.[^.]*$/, '') + ' Profile.nc';
    Check(await page.$eval('#output', (input) => input.value) === name, 'the output name offered');
    await page.waitForFunction(() => /passes/.test(document.getElementById('summary').textContent), { timeout: 10000 });

    // The clearance plane across the drawing: grey while the passes stay below it.
    const PlaneColour = () => page.evaluate(() => {
      const canvas = document.getElementById('drawing');
      const plane = window.tornaline.lastPreview && window.tornaline.lastPreview.clearance;
      if (!plane) return null;
      const ratio = canvas.width / canvas.clientWidth;
      const row = canvas.getContext('2d').getImageData(0, Math.floor(plane.y * ratio), canvas.width, 1).data;
      // The most saturated pixel of the row: grey, or red when the passes reach the plane.
      let best = [0, 0, 0], most = -1;
      for (let i = 0; i < row.length; i += 4) {
        const spread = Math.max(row[i], row[i + 1], row[i + 2]) - Math.min(row[i], row[i + 1], row[i + 2]);
        if (spread > most) { most = spread; best = [row[i], row[i + 1], row[i + 2]]; }
      }
      return { reached: plane.reached, red: best[0] > 150 && best[1] < 90 && best[2] < 90, drawn: most >= 0 };
    });
    const below = await PlaneColour();
    Check(below && !below.reached && !below.red, 'the clearance plane drawn grey: ' + JSON.stringify(below));

    await ConvertIn(page);
    const bytes = await Downloaded(name);
    const native = Native(['--header', 'F300', '--clearance', '20'], fragment);
    Check(native.run.status !== 1 && Same(bytes, native), 'the download holds the command line\'s bytes');
    Check(await Text(page, '#status') === 'Finished', 'the status line says Finished');
    // Written by the worker into the browser's storage for the site, and downloaded from there.
    Check(await page.evaluate(() => window.tornaline.lastDownload.blob.name || '').then((file) => file.startsWith('output-')),
          'the program went into the site\'s own storage');
    if (screenshot) {
      await page.evaluate(() => document.querySelectorAll('dialog[open]').forEach((dialog) => dialog.close()));
      await page.screenshot({ path: screenshot });
    }

    // The Part tab: the engine's mesh of the part drawn, a drag turns it, the wheel zooms it,
    // a double-click brings the first view back, the caption tells the lines drawn.
    await page.click('#tab-part');
    await page.waitForFunction(() => window.tornaline.lastPart, { timeout: 10000 });
    const part = await PartPixels(page);
    Check(part.drawn > part.area / 10, `the part drawn in the middle of its view: ${part.drawn} of ${part.area} pixels`);
    // The vase at 360 degrees by 5: 72 passes, far apart round its 16 mm at this size.
    Check(await page.evaluate(() => window.tornaline.lastPart.caption) === '72 passes, a line at each', 'the caption of 72 passes');
    await DragPart(page, 80, 30);
    const turned = await PartChanged(page, part);
    const turn = await page.evaluate(() => window.tornaline.lastPart.turn);
    Check(turned.digest !== part.digest && turned.drawn > part.area / 10 && Math.abs(turn.yaw - (-30 + 40)) < 1e-9 &&
          Math.abs(turn.pitch - (25 + 15)) < 1e-9, 'a drag turns the part, half a degree a pixel: ' + JSON.stringify(turn));
    await page.$eval('#part', (canvas) => canvas.dispatchEvent(new WheelEvent('wheel', { deltaY: -400, bubbles: true, cancelable: true })));
    const zoomed = await PartChanged(page, turned);
    Check(zoomed.drawn > turned.drawn && await page.evaluate(() => window.tornaline.lastPart.turn.zoom) === 2,
          `the wheel zooms in (${turned.drawn} to ${zoomed.drawn} pixels)`);
    await page.click('#part', { count: 2 });
    const reset = await PartChanged(page, zoomed);
    Check(reset.digest === part.digest, 'a double-click brings back the first view');
    // As cut: a 6 mm ball at 10 degrees, the surface the simulated passes leave, coloured by how
    // far it stands from the vase, with the legend's scales and the cut line; turning it draws
    // the cut kept, simulated once. Its STL read back: the ring at X 2.5, on the vase's radius
    // of 12, has the ball's ridges of the closed form between the passes.
    // Without a tool there is no cut to show, and the view says so.
    await page.click('#look-cut');
    await page.waitForFunction(() => /^No cut to show without a tool/.test(window.tornaline.partMessage || ''), { timeout: 10000 });
    await page.click('#stl-download');
    Check(/^Nothing to export\. No cut to show without a tool/.test(await Text(page, '#status')) &&
          await page.evaluate(() => window.tornaline.lastStl) === null, 'no tool, no STL, and the sentence why');
    await page.click('#look-drawn');
    await page.select('#tool', 'ball');
    await SetField(page, 'toolDiameter', '6');
    await SetField(page, 'stepAngle', '10');
    await page.waitForFunction(() => /^36 passes/.test((window.tornaline.lastPart || {}).caption), { timeout: 10000 });
    const drawnLook = await PartPixels(page);
    const readings = await page.evaluate(() => window.tornaline.readings());
    await page.click('#look-cut');
    await page.waitForFunction(() => (window.tornaline.lastPart || {}).look === 'cut', { timeout: 20000 });
    const asCut = await PartChanged(page, drawnLook);
    const cutPart = await page.evaluate(() => window.tornaline.lastPart);
    const ridge = 15 * Math.cos(5 * Math.PI / 180) - Math.sqrt(9 - 225 * Math.sin(5 * Math.PI / 180) ** 2) - 12;
    Check(asCut.digest !== drawnLook.digest && asCut.drawn > asCut.area / 10, 'As cut draws the part the passes leave');
    Check(/^cut: scallops up to \d+\.\d{4} mm \(X -?\d+\.\d, A -?\d+\.\d\), /.test(cutPart.caption),
          'the cut line under the part as cut: ' + cutPart.caption);
    Check(cutPart.leftScale >= ridge && [0.5, 1, 2, 5, 10].includes(cutPart.leftScale),
          'the legend\'s scale of material left holds the ridges: ' + cutPart.leftScale);
    Check(await page.$eval('#look-cut', (button) => button.getAttribute('aria-checked')) === 'true' &&
          await page.$eval('#look-drawn', (button) => button.getAttribute('aria-checked')) === 'false',
          'As cut chosen, As drawn not');
    const simulated = await page.evaluate(() => window.tornaline.cutSimulations);
    await DragPart(page, 60, 0);
    await PartChanged(page, asCut);
    Check(await page.evaluate(() => window.tornaline.cutSimulations) === simulated, 'a turn draws the cut kept, not simulated again');
    await page.click('#stl-download');
    const stl = await page.evaluate(async () => {
      const last = window.tornaline.lastStl;
      return last && { name: last.name, bytes: Array.from(new Uint8Array(await last.blob.arrayBuffer())) };
    });
    Check(await page.evaluate(() => window.tornaline.readings()) === readings,
          'the cut shown and its STL are the preview\'s own reading, not read and simulated again');
    const ring = [];
    let triangles = -1;
    if (stl) {
      const bytes = Buffer.from(stl.bytes);
      triangles = bytes.length >= 84 ? bytes.readUInt32LE(80) : -1;
      if (bytes.length === 84 + 50 * triangles)
        for (let t = 0; t < triangles; ++t) {
          const corner = (k) => [0, 1, 2].map((axis) => bytes.readFloatLE(84 + 50 * t + 12 + 12 * k + 4 * axis));
          const c = [corner(0), corner(1), corner(2)];
          for (let e = 0; e < 3; ++e) {
            const a = c[e], b = c[(e + 1) % 3];
            if ((a[0] - 2.5) * (b[0] - 2.5) > 0 || a[0] === b[0]) continue;
            const share = (2.5 - a[0]) / (b[0] - a[0]);
            ring.push(Math.hypot(a[1] + (b[1] - a[1]) * share, a[2] + (b[2] - a[2]) * share));
          }
        }
    }
    Check(stl && stl.name === 'vase.stl' && triangles > 0 && ring.length >= 72,
          `the STL downloaded, whole: ${stl && stl.name}, ${triangles} triangles`);
    Check(ring.length && Math.abs(Math.max(...ring) - (12 + ridge)) < 2e-3 && Math.abs(Math.min(...ring) - 12) < 2e-3,
          `its ring at X 2.5 runs from 12 to the ridge's ${(12 + ridge).toFixed(4)}: ${Math.min(...ring)} to ${Math.max(...ring)}`);
    // The command line's --stl of the same job, byte for byte.
    const nativeStl = path.join(scratch, 'native.stl');
    fs.rmSync(nativeStl, { force: true });
    spawnSync(cli, ['--header', 'F300', '--clearance', '20', '--step-angle', '10', '--tool', 'ball', '--tool-diameter', '6',
                    '--check', '--stl', nativeStl, fragment], { encoding: 'latin1' });
    Check(stl && fs.existsSync(nativeStl) && Buffer.compare(fs.readFileSync(nativeStl), Buffer.from(stl.bytes)) === 0,
          'the STL holds the command line\'s --stl bytes');
    // The browser saved it as such; taken away again, so the downloads that follow are counted alone.
    const saved = path.join(downloads, 'vase.stl');
    for (let waited = 0; waited < 5000 && !fs.existsSync(saved); waited += 100) await Wait(100);
    await Wait(200);
    Check(fs.existsSync(saved) && stl && Buffer.compare(fs.readFileSync(saved), Buffer.from(stl.bytes)) === 0,
          'the STL saved by the browser holds those bytes');
    if (fs.existsSync(saved)) fs.unlinkSync(saved);
    await page.click('#look-drawn');
    await page.waitForFunction(() => (window.tornaline.lastPart || {}).look === 'drawn', { timeout: 10000 });
    await page.select('#tool', 'none');
    await SetField(page, 'toolDiameter', '');
    await SetField(page, 'stepAngle', '5');
    await page.waitForFunction(() => /^72 passes/.test((window.tornaline.lastPart || {}).caption), { timeout: 10000 });
    // Passes ten times as close: every n-th line, n a whole number of the mesh's own tenth.
    await SetField(page, 'stepAngle', '0.5');
    await page.waitForFunction(() => /^720 passes/.test((window.tornaline.lastPart || {}).caption), { timeout: 10000 });
    const dense = await page.evaluate(() => window.tornaline.lastPart.caption);
    const every = /^720 passes, a line at every (\d+)(st|nd|rd|th)$/.exec(dense);
    Check(every && Number(every[1]) % 10 === 0, 'the caption of 720 close passes: ' + dense);
    await SetField(page, 'stepAngle', '5');
    // The stock, a translucent cylinder round the part: its blue fills the view around the vase.
    await SetField(page, 'stockDiameter', '60');
    await page.waitForFunction(() => window.tornaline.lastPart && !window.tornaline.converting, { timeout: 10000 });
    await Wait(400);
    const stocked = await PartPixels(page);
    Check(stocked.blue > part.blue + part.area / 10, `the stock drawn round the part (${part.blue} to ${stocked.blue} blue pixels)`);
    await SetField(page, 'stockDiameter', '');
    // Nothing to turn: the view says why.
    await SetField(page, 'totalAngle', '0');
    await page.waitForFunction(() => window.tornaline.partMessage, { timeout: 10000 });
    Check(await page.evaluate(() => window.tornaline.partMessage) === 'No part to draw: the total angle holds no pass.',
          'no pass, no part, and the sentence why');
    await SetField(page, 'totalAngle', '360');
    await page.waitForFunction(() => window.tornaline.lastPart, { timeout: 10000 });
    // A 40,000-line fragment at 72 passes turns smoothly: a frame's time, the picture on the screen.
    const fine = path.join(scratch, 'fine.nc');
    const rows = ['G21 G90', 'G0 X0 Y18', 'G1 X0 Y12 F300'];
    for (let i = 0; i < 40000; ++i) {
      const x = 100 * i / 40000;
      rows.push(`G1 X${x.toFixed(4)} Y${(12 - 2 * (1 + Math.sin(x / 6)) - Math.sin(0.8 * x) ** 2).toFixed(4)}`);
    }
    rows.push('G0 Y18');
    fs.writeFileSync(fine, rows.join('\n') + '\n');
    await (await page.$('#input-file')).uploadFile(fine);
    await page.waitForFunction(() => /passes/.test(document.getElementById('summary').textContent) &&
                                     document.getElementById('input-name').textContent === 'fine.nc' && window.tornaline.lastPart,
                               { timeout: 20000 });
    const frame = await page.evaluate(() => {
      const canvas = document.getElementById('part');
      const times = [];
      for (let i = 0; i < 30; ++i) {
        const started = performance.now();
        canvas.dispatchEvent(new PointerEvent('pointerdown', { pointerId: 9, clientX: 100, clientY: 100, bubbles: true }));
        canvas.dispatchEvent(new PointerEvent('pointermove', { pointerId: 9, clientX: 110, clientY: 100, bubbles: true }));
        canvas.dispatchEvent(new PointerEvent('pointerup', { pointerId: 9, bubbles: true }));
        window.tornaline.drawPartNow();
        canvas.getContext('2d').getImageData(0, 0, 1, 1); // the picture made, not only asked for
        times.push(performance.now() - started);
      }
      times.sort((a, b) => a - b);
      return { median: times[15], worst: times[29], faces: window.tornaline.lastPart.faces };
    });
    console.log(`the Part view of a 40,000-line fragment at 72 passes: ${frame.faces} faces, a turned frame in ` +
                `${frame.median.toFixed(1)} ms (median of 30, worst ${frame.worst.toFixed(1)} ms)`);
    if (screenshot) await page.screenshot({ path: screenshot.replace(/\.png$/, '-part.png') });
    await page.click('#tab-profile');
    await (await page.$('#input-file')).uploadFile(fragment);
    await page.waitForFunction(() => document.getElementById('input-name').textContent === 'vase.nc');

    // A clearance plane inside the part: drawn red, the engine's refusal word for word, no download.
    await SetField(page, 'clearance', '10');
    await page.waitForFunction(() => /not above/.test(document.getElementById('summary').textContent));
    const inside = await PlaneColour();
    Check(inside && inside.reached && inside.red, 'the clearance plane drawn red when reached: ' + JSON.stringify(inside));
    await ConvertIn(page);
    const refusal = await Text(page, '#message-text');
    const cliRefusal = Native(['--header', 'F300', '--clearance', '10'], fragment);
    Check(cliRefusal.run.status === 1 && refusal + '\n' === cliRefusal.run.stderr, 'the refusal is the engine\'s text');
    Check(await Text(page, '#status') === 'Conversion Aborted', 'the status line says Conversion Aborted');
    await Wait(500);
    Check(fs.readdirSync(downloads).length === 0, 'a refused run downloads nothing');

    // The fields come back from the browser's storage.
    await page.reload();
    await page.waitForFunction(() => window.tornaline && window.tornaline.ready);
    Check(await page.$eval('#header', (input) => input.value) === 'F300' &&
          await page.$eval('#clearance', (input) => input.value) === '10', 'the fields are kept after a reload');
    await SetField(page, 'clearance', '20');

    // A fragment dropped on the drawing, with a G18 the run reports: the report in the engine's words.
    await DropOn(page, '#drawing', 'dropped.nc', 'G0 X0 Y5\nG18\nG1 X10 Y6 F100\n');
    Check(await page.$eval('#output', (input) => input.value) === 'dropped Profile.nc', 'a drop on the drawing is taken');
    await ConvertIn(page);
    await Downloaded('dropped Profile.nc');
    Check(await Text(page, '#message-text') === 'The following Error was encountered:\n\tG18: XZ Plane definition found.\n',
          'the problem report');
    Check(await Text(page, '#status') === 'Unknown Codes encountered, please check file', 'the status line after a report');
    await page.evaluate(() => document.getElementById('message').close());

    // CAM output dropped on a field: the exact reading passes over its axis words, and the
    // banner offers the CAM reading, whose conversion is the command line's with --reading cam.
    const cam = 'G0 X0 Y10\nG1Y5 F250\nX10\nX20 Y8\nG1 X30 Y6\n';
    const camFile = path.join(scratch, 'cam.nc');
    fs.writeFileSync(camFile, cam);
    await DropOn(page, '#clearance', 'cam.nc', cam);
    await page.waitForFunction(() => !document.getElementById('banner').hidden, { timeout: 10000 });
    Check(await Text(page, '#banner-text') ===
          'This looks like CAM output, which the exact reading does not follow: it met 3 axis words no G0 to G3 takes and ' +
          '1 word run together.', 'the banner\'s sentence: ' + await Text(page, '#banner-text'));
    await page.click('#banner-button');
    Check(await page.$eval('#reading', (box) => box.checked) && await page.$eval('#banner', (banner) => banner.hidden),
          'the banner\'s button ticks the CAM reading');
    await ConvertIn(page);
    const camBytes = await Downloaded('cam Profile.nc');
    Check(Same(camBytes, Native(['--header', 'F300', '--clearance', '20', '--reading', 'cam'], camFile)),
          'the CAM reading\'s download holds the command line\'s bytes');
    await page.$eval('#reading', (box) => { box.checked = false; box.dispatchEvent(new Event('change')); });

    // The same file picked again after an edit is read again.
    const again = path.join(scratch, 'again.nc');
    fs.writeFileSync(again, 'G0 X0 Y5\nG1 X10 Y6 F100\n');
    await (await page.$('#input-file')).uploadFile(again);
    await page.waitForFunction(() => /passes/.test(document.getElementById('summary').textContent));
    const first = await Text(page, '#summary');
    fs.writeFileSync(again, 'G0 X0 Y5\nG1 X10 Y6 F100\nG1 X20 Y7\nG1 X30 Y5\n');
    await (await page.$('#input-file')).uploadFile(again);
    await page.waitForFunction((before) => document.getElementById('summary').textContent !== before, { timeout: 10000 }, first)
      .catch(() => {});
    Check(await Text(page, '#summary') !== first, 'a file picked again is read again');
    await ConvertIn(page);
    Check(Same(await Downloaded('again Profile.nc'), Native(['--header', 'F300', '--clearance', '20'], again)),
          'the download of the edited file holds the command line\'s bytes');

    // A program of some 30 MB, several of the pieces it leaves the engine in.
    const lines = ['G0 X0 Y5'];
    for (let i = 1; i <= 2000; ++i) lines.push(`G1 X${i / 10} Y${5 + (i % 7) / 10} F300`);
    const long = path.join(scratch, 'long.nc');
    fs.writeFileSync(long, lines.join('\n') + '\n');
    await SetField(page, 'stepAngle', '0.5');
    await (await page.$('#input-file')).uploadFile(long);
    await page.waitForFunction(() => document.getElementById('input-name').textContent === 'long.nc');
    await ConvertIn(page);
    const longBytes = await Downloaded('long Profile.nc');
    Check(longBytes.length > 24e6 && Same(longBytes, Native(['--header', 'F300', '--clearance', '20', '--step-angle', '0.5'], long)),
          `a long program downloads whole (${longBytes.length} bytes)`);
    await SetField(page, 'stepAngle', '5');
    Check(errors.length === 0, 'no script errors, requests outside or failed: ' + errors.join('; '));

    // A next version on the host: offered, not forced; on the click the page reloads into it.
    const workerFile = path.join(served, 'sw.js');
    fs.writeFileSync(workerFile, fs.readFileSync(workerFile, 'utf8').replace(/const Version = "([^"]+)"/, 'const Version = "$1-next"'));
    const indexFile = path.join(served, 'index.html');
    fs.writeFileSync(indexFile, fs.readFileSync(indexFile, 'utf8').replace('<head>', '<head>\n<meta name="next-version">'));
    await page.evaluate(() => window.tornaline.worker.update());
    await page.waitForFunction(() => !document.getElementById('update').hidden, { timeout: 30000 });
    Check(await page.$('meta[name="next-version"]') === null, 'the next version waits for the click');
    await Promise.all([page.waitForNavigation({ timeout: 30000 }), page.click('#update-button')]);
    await page.waitForFunction(() => window.tornaline && window.tornaline.ready, { timeout: 30000 });
    Check(await page.$('meta[name="next-version"]') !== null && await page.$eval('#update', (bar) => bar.hidden),
          'the click reloads into the next version');
    Check(await page.evaluate(async () => (await caches.keys()).filter((key) => key.startsWith('tornaline ')))
            .then((keys) => keys.length === 1 && keys[0].endsWith('-next')), 'the old version\'s files are let go');

    // The network gone: the page opens from what it kept, and converts.
    server.kill();
    await Wait(300);
    await page.reload();
    await page.waitForFunction(() => window.tornaline && window.tornaline.ready, { timeout: 30000 });
    await (await page.$('#input-file')).uploadFile(fragment);
    await page.waitForFunction(() => /passes/.test(document.getElementById('summary').textContent));
    await ConvertIn(page);
    Check(Same(await Downloaded(name), native), 'offline, the page opens and its download holds the command line\'s bytes');

    ({ server } = await Serve(served, port));
    // A phone: one column as wide as the screen, fingers' targets, dialogs on the screen, dark.
    // Its browser has no workers: the page converts on its own thread, into Blob pieces.
    const phone = await browser.newPage();
    const phoneErrors = [];
    Watch(phone, phoneErrors);
    await phone.evaluateOnNewDocument(() => { delete window.Worker; });
    await phone.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
    await phone.goto(url);
    await phone.waitForFunction(() => window.tornaline && window.tornaline.ready, { timeout: 30000 });
    await (await phone.$('#input-file')).uploadFile(fragment);
    await phone.waitForFunction(() => /passes/.test(document.getElementById('summary').textContent));
    const layout = await phone.evaluate(() => {
      const small = [];
      for (const element of document.querySelectorAll('button, select, input[type=text], label.check, #choose, #help-link')) {
        const box = element.getBoundingClientRect();
        if (box.width && box.height && (box.width < 44 || box.height < 44) && !element.closest('dialog'))
          small.push(`${element.id || element.textContent.trim()} ${Math.round(box.width)}x${Math.round(box.height)}`);
      }
      const column = ['files', 'preview', 'buttons', 'fields'].map((id) => document.getElementById(id).getBoundingClientRect());
      return {
        width: document.documentElement.scrollWidth, small,
        oneColumn: column.every((box, i) => i === 0 || box.top >= column[i - 1].bottom - 1),
        convert: document.getElementById('convert').getBoundingClientRect().bottom <= window.innerHeight,
      };
    });
    Check(layout.width === 390, 'the page is 390 px wide on a 390 px phone: ' + layout.width);
    Check(layout.oneColumn, 'one column on a phone');
    Check(layout.small.length === 0, 'every target 44 px or more: ' + layout.small.join(', '));
    Check(layout.convert, 'Convert on a phone\'s first screen');
    await ConvertIn(phone);
    Check(Same(await Downloaded(name), native) && await phone.evaluate(() => !(window.tornaline.lastDownload.blob instanceof File)),
          'without a worker, the download of the pieces holds the command line\'s bytes');
    await phone.$eval('#clearance', (input) => { input.value = '10'; input.dispatchEvent(new Event('input')); });
    await ConvertIn(phone);
    const dialog = await phone.$eval('#message', (box) => {
      const rect = box.getBoundingClientRect();
      return box.open && rect.left >= 0 && rect.top >= 0 && rect.right <= window.innerWidth && rect.bottom <= window.innerHeight;
    });
    Check(dialog, 'the refusal\'s dialog inside the screen');
    await phone.evaluate(() => document.getElementById('message').close());
    await phone.$eval('#clearance', (input) => { input.value = '20'; input.dispatchEvent(new Event('input')); });
    // The system's dark mode: the drawing too.
    const Ground = () => phone.evaluate(() => {
      // Left of the profile, below the clearance plane and the Z: the drawing's ground.
      const canvas = document.getElementById('drawing'), ratio = canvas.width / canvas.clientWidth;
      const pixel = canvas.getContext('2d').getImageData(Math.round(4 * ratio), Math.round(30 * ratio), 1, 1).data;
      return pixel[0] + pixel[1] + pixel[2];
    });
    await phone.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    await Wait(300);
    const dark = await Ground();
    await phone.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
    await Wait(300);
    const light = await Ground();
    Check(dark < 150 && light > 600, `the drawing follows the system's dark mode (${dark}, ${light})`);
    // The Part view under a finger: a drag turns it, the zoom button zooms it, dark with the system.
    await phone.click('#tab-part');
    await phone.waitForFunction(() => window.tornaline.lastPart, { timeout: 10000 });
    const held = await PartPixels(phone);
    await phone.tap('#zoom-in');
    const closer = await PartChanged(phone, held);
    Check(closer.drawn > held.drawn && await phone.evaluate(() => window.tornaline.lastPart.turn.zoom) === Math.SQRT2,
          `a tap on the zoom button zooms in (${held.drawn} to ${closer.drawn} pixels)`);
    const spot = await (await phone.$('#part')).boundingBox();
    await phone.touchscreen.touchStart(spot.x + spot.width / 2, spot.y + spot.height / 2);
    for (let step = 1; step <= 5; ++step) await phone.touchscreen.touchMove(spot.x + spot.width / 2 + 12 * step, spot.y + spot.height / 2);
    await phone.touchscreen.touchEnd();
    const swiped = await PartChanged(phone, closer);
    Check(swiped.digest !== closer.digest && Math.abs(await phone.evaluate(() => window.tornaline.lastPart.turn.yaw) - 0) < 1e-9,
          'a finger\'s drag turns the part');
    const zoomButtons = await phone.$$eval('#part-zoom button', (buttons) => buttons.every((button) => {
      const box = button.getBoundingClientRect();
      return box.width >= 44 && box.height >= 44;
    }));
    Check(zoomButtons, 'the zoom buttons are fingers\' targets');
    await phone.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    await Wait(300);
    const darkPart = await PartPixels(phone);
    await phone.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
    await Wait(300);
    Check(darkPart.groundSum < 150 && (await PartPixels(phone)).groundSum > 600, 'the Part view follows the system\'s dark mode');
    Check(phoneErrors.length === 0, 'no errors on the phone: ' + phoneErrors.join('; '));
    await phone.close();
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}

Main().catch((error) => { console.error(error); process.exitCode = 1; });
