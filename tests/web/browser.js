// The page in a real browser: Debian's chromium, headless, serving the built folder with
// `python3 -m http.server` as a user would. It picks a fragment, converts it, and the download
// must hold the command line's bytes; a refusal must show the engine's own text; the fields
// must come back after a reload; a dropped fragment with a problem gets the problem report.
//   node browser.js TORNALINE_CLI SITE_FOLDER FRAGMENT [SCREENSHOT.png]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn, spawnSync } = require('child_process');
const puppeteer = require('puppeteer-core');

const [cli, site, fragment, screenshot] = process.argv.slice(2);
const Chromium = process.env.CHROMIUM || '/usr/bin/chromium';

// Serves the folder on a free port of the loopback; resolves to the server and its address.
function Serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
                         { stdio: ['ignore', 'pipe', 'ignore'] });
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const port = /port (\d+)/.exec(said);
      if (port) resolve({ server, url: `http://127.0.0.1:${port[1]}/` });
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

// Waits for a file that the browser has finished downloading.
async function Downloaded(file) {
  for (let waited = 0; waited < 30000; waited += 100) {
    if (fs.existsSync(file) && !fs.existsSync(file + '.crdownload')) return fs.readFileSync(file);
    await new Promise((done) => setTimeout(done, 100));
  }
  throw new Error('no download: ' + file);
}

async function Main() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tornaline-browser-'));
  const downloads = path.join(scratch, 'downloads');
  fs.mkdirSync(downloads);
  const { server, url } = await Serve(site);
  const browser = await puppeteer.launch({
    executablePath: Chromium,
    headless: true,
    userDataDir: path.join(scratch, 'profile'),
    // A closed network: nothing of the browser's own is to go out.
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--window-size=1100,760'],
    defaultViewport: { width: 1100, height: 760 },
  });
  let passed = 0, failed = 0;
  const Check = (ok, what) => {
    if (ok) ++passed;
    else { ++failed; console.log('FAIL ' + what); }
  };
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.goto(url);
    await page.waitForFunction(() => window.tornaline && window.tornaline.ready, { timeout: 30000 });

    // The fields as a user sets them, then the fragment picked.
    await SetField(page, 'header', 'F300');
    await SetField(page, 'clearance', '20');
    await (await page.$('#input-file')).uploadFile(fragment);
    await page.waitForFunction(() => !document.getElementById('convert').disabled);
    const name = path.basename(fragment).replace(/\.[^.]*$/, '') + ' Profile.nc';
    Check(await page.$eval('#output', (input) => input.value) === name, 'the output name offered');
    await page.waitForFunction(() => /passes/.test(document.getElementById('summary').textContent), { timeout: 10000 });

    await page.click('#convert');
    const bytes = await Downloaded(path.join(downloads, name));
    const native = path.join(scratch, name);
    const run = spawnSync(cli, ['--header', 'F300', '--clearance', '20', fragment, native]);
    Check(run.status !== 1 && fs.existsSync(native), 'the command line converts the fragment');
    Check(fs.existsSync(native) && bytes.equals(fs.readFileSync(native)), 'the download holds the command line\'s bytes');
    Check(await page.$eval('#status', (status) => status.textContent) === 'Finished', 'the status line says Finished');
    if (screenshot) {
      await page.evaluate(() => document.querySelectorAll('dialog[open]').forEach((dialog) => dialog.close()));
      await page.screenshot({ path: screenshot, fullPage: true });
    }

    // A clearance plane inside the part: the engine's refusal, word for word, and no download.
    await SetField(page, 'clearance', '10');
    await page.click('#convert');
    const refusal = await page.$eval('#message-text', (text) => text.textContent);
    const cliRefusal = spawnSync(cli, ['--header', 'F300', '--clearance', '10', fragment, path.join(scratch, 'x.nc')],
                                 { encoding: 'latin1' });
    Check(cliRefusal.status === 1 && refusal + '\n' === cliRefusal.stderr, 'the refusal is the engine\'s text');
    Check(await page.$eval('#status', (status) => status.textContent) === 'Conversion Aborted',
          'the status line says Conversion Aborted');
    Check(fs.readdirSync(downloads).length === 1, 'a refused run downloads nothing');

    // The fields come back from the browser's storage.
    await page.reload();
    await page.waitForFunction(() => window.tornaline && window.tornaline.ready);
    Check(await page.$eval('#header', (input) => input.value) === 'F300' &&
          await page.$eval('#clearance', (input) => input.value) === '10', 'the fields are kept after a reload');

    // A fragment dropped on the page, with a G18 the run reports: the report in the engine's words.
    await page.evaluate(() => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(['G0 X0 Y5\nG18\nG1 X10 Y6 F100\n'], 'dropped.nc'));
      document.getElementById('drop').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
    });
    await page.waitForFunction(() => document.getElementById('output').value === 'dropped Profile.nc');
    await page.click('#convert');
    await Downloaded(path.join(downloads, 'dropped Profile.nc'));
    Check(await page.$eval('#message-text', (text) => text.textContent) ===
          'The following Error was encountered:\n\tG18: XZ Plane definition found.\n', 'the problem report');
    Check(await page.$eval('#status', (status) => status.textContent) === 'Unknown Codes encountered, please check file',
          'the status line after a report');
    Check(errors.length === 0, 'no script errors: ' + errors.join('; '));
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}

Main().catch((error) => { console.error(error); process.exitCode = 1; });
