// Converts the fragment REPS times in the page and prints the milliseconds of each run, one a
// line: the whole (to the download's bytes in hand), then the engine's run alone. Fails when a
// download differs from the command line's output.
//   node browser-bench.js SITE FRAGMENT CLI_OUTPUT REPS
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawn } = require('child_process');
const puppeteer = require('puppeteer-core');

const [site, fragment, expected, reps] = process.argv.slice(2);

async function Main() {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', site],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  const url = await new Promise((resolve) => {
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const port = /port (\d+)/.exec(said);
      if (port) resolve(`http://127.0.0.1:${port[1]}/`);
    });
  });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tornaline-bench-profile-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  try {
    const page = await browser.newPage();
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'deny' });
    await page.goto(url);
    await page.waitForFunction(() => window.tornaline && window.tornaline.ready, { timeout: 60000 });
    await page.$eval('#clearance', (input) => { input.value = '20'; });
    for (const [id, value] of [['totalAngle', '360'], ['stepAngle', '5'], ['header', 'F300'], ['footer', 'M2']])
      await page.$eval('#' + id, (input, text) => { input.value = text; }, value);
    await (await page.$('#input-file')).uploadFile(fragment);
    await page.waitForFunction(() => !document.getElementById('convert').disabled);
    const want = fs.readFileSync(expected);
    for (let run = 0; run <= Number(reps); ++run) {
      const took = await page.evaluate(async () => {
        document.getElementById('convert').click();
        await window.tornaline.converting;
        const download = window.tornaline.lastDownload;
        return download ? [download.milliseconds, download.convertMilliseconds] : [-1, -1];
      });
      if (took[0] < 0) throw new Error('the page wrote nothing');
      if (run === 0) {
        // The first run warms the engine; its bytes are checked once, by their digest.
        const digest = await page.evaluate(async () => {
          const bytes = await window.tornaline.lastDownload.blob.arrayBuffer();
          return Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)));
        });
        if (Buffer.from(digest).toString('hex') !== require('crypto').createHash('sha256').update(want).digest('hex'))
          throw new Error('the page wrote other bytes than the command line');
        continue;
      }
      console.log(took[0].toFixed(1), took[1].toFixed(1));
    }
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

Main().catch((error) => { console.error(error); process.exitCode = 1; });
