// Converts for the page, off its thread, with an engine of its own: the page stays live while a
// long program is written. The program goes straight into a file of the browser's own storage
// for this site (the origin-private file system, written through a sync access handle, which
// only a worker may open) and the page downloads that file from where it lies: the output is
// never held whole in memory. A browser without that storage gets the engine's Blob pieces.
//   in:  { fields, input, bytes }  the engine's fields, the fragment's name and bytes
//   out: { result, file, milliseconds }  the engine's result, the program (a File or Blob) or
//                                        null, and how long the engine's run took
'use strict';
importScripts('engine.js');

const Folder = '/fragments';
const OutputPrefix = 'output-';

const Ready = TornalineEngine().then((engine) => {
  engine.FS.mkdir(Folder);
  engine.FS.chdir(Folder);
  return engine;
});

// The files of earlier conversions, but the last one, whose download may still be reading it.
let Written = [];
async function Storage() {
  if (!navigator.storage || !navigator.storage.getDirectory || !self.FileSystemSyncAccessHandle) return null;
  try {
    const root = await navigator.storage.getDirectory();
    if (Written.length === 0) {
      // A page closed since leaves its last output behind: gone once it is a minute old.
      for await (const [name, handle] of root.entries())
        if (name.startsWith(OutputPrefix) && Date.now() - (await handle.getFile()).lastModified > 60000)
          await root.removeEntry(name).catch(() => {});
    }
    while (Written.length > 1) await root.removeEntry(Written.shift()).catch(() => {});
    return root;
  } catch (error) {
    return null; // storage refused (a private window, say): the pieces instead
  }
}

async function Convert({ fields, input, bytes }) {
  const engine = await Ready;
  const root = await Storage();
  let handle = null, access = null;
  if (root) {
    const name = OutputPrefix + Date.now().toString(36) + '-' + Math.random().toString(36).slice(2, 8);
    try {
      handle = await root.getFileHandle(name, { create: true });
      access = await handle.createSyncAccessHandle();
      Written.push(name);
    } catch (error) {
      handle = access = null;
    }
  }
  engine.FS.writeFile(input, bytes);
  engine.sendOutputTo(access);
  let result, file = null, milliseconds = 0;
  try {
    const started = performance.now();
    result = engine.convert(fields);
    milliseconds = performance.now() - started;
    if ((result.outcome === 'finished' || result.outcome === 'problems') && engine.FS.analyzePath(fields.output).exists)
      file = engine.takeFile(fields.output, 'application/octet-stream');
  } finally {
    engine.sendOutputTo(null);
    engine.FS.unlink(input);
    // Closed without a flush: the bytes are the browser's once written, and a flush would
    // wait for the disk as well.
    if (access) access.close();
  }
  if (access && result.outcome !== 'finished' && result.outcome !== 'problems') file = null;
  else if (access) file = await handle.getFile();
  return { result, file, milliseconds };
}

onmessage = (event) => {
  Convert(event.data).then((reply) => postMessage(reply),
                          (error) => postMessage({ result: { outcome: 'failed', error: String(error), statuses: [], messages: [] }, file: null }));
};
