// Linked into engine.js after emscripten's own code (--post-js), where its in-memory file
// system (MEMFS) is in reach. The file the engine writes from its own memory (its output) does
// not become one array grown to the whole program, copied again into the download: its bytes
// leave the engine's memory as they are written, either
//   - into a sink handed over beforehand (Module.sendOutputTo): a file of the browser's own
//     storage opened for writing (an origin-private file's sync access handle, in a worker),
//     which the browser downloads from where it lies; or
//   - into Blobs of 8 MB, which the download is made of (Module.takeFile).
// Either way the page holds no second whole copy of a large program.
//
// Such a file is written only at its end, which is all the engine's output does; reading it,
// writing elsewhere in it or cutting it shorter (but to nothing) fails with EIO rather than
// giving wrong bytes. Files the page writes (the fragment) stay plain MEMFS files.
(function () {
  // Few enough Blobs for a large program, small enough to stay a piece.
  const PieceBytes = 8 << 20;
  const EIO = 29, ENOSPC = 51; // emscripten's errno numbers are WASI's
  const Plain = Object.assign({}, MEMFS.stream_ops);
  const PlainSetAttribute = MEMFS.node_ops.setattr;
  // A file's node takes its operations from MEMFS's table, made when the file system starts
  // (before this runs) from the operations below: both get the new ones.
  const Streams = [MEMFS.stream_ops], Nodes = [MEMFS.node_ops];
  if (MEMFS.ops_table) Streams.push(MEMFS.ops_table.file.stream), Nodes.push(MEMFS.ops_table.file.node);
  const SetStream = (name, operation) => Streams.forEach((ops) => { ops[name] = operation; });
  let NextSink = null;

  function Fail() { throw new FS.ErrnoError(EIO); }

  // The staged bytes become one more piece; Blob copies them, so the stage is used again.
  function Seal(out) {
    if (out.staged === 0) return;
    out.pieces.push(new Blob([out.stage.subarray(0, out.staged)]));
    out.staged = 0;
  }

  // The first bytes of an empty file come from the engine's memory: it is the engine's output.
  function BeginsOutput(node, buffer) {
    return !node.out && node.usedBytes === 0 && buffer.buffer === HEAP8.buffer;
  }

  SetStream('write', function (stream, buffer, offset, length, position, canOwn) {
    const node = stream.node;
    if (!node.out && !BeginsOutput(node, buffer)) return Plain.write(stream, buffer, offset, length, position, canOwn);
    if (!length) return 0;
    if (position !== node.usedBytes) Fail();
    if (!node.out) {
      node.out = NextSink ? { sink: NextSink } : { pieces: [], stage: new Uint8Array(PieceBytes), staged: 0 };
      NextSink = null;
      node.contents = null;
    }
    const out = node.out;
    node.timestamp = Date.now();
    if (out.sink) {
      // A full store refuses the write: the engine then says "No space left on device".
      let written = 0;
      try {
        written = out.sink.write(buffer.subarray(offset, offset + length), { at: position });
      } catch (error) {
        throw new FS.ErrnoError(error && error.name === 'QuotaExceededError' ? ENOSPC : EIO);
      }
      if (written !== length) Fail();
    } else {
      for (let done = 0; done < length;) {
        const take = Math.min(length - done, PieceBytes - out.staged);
        out.stage.set(buffer.subarray(offset + done, offset + done + take), out.staged);
        out.staged += take;
        done += take;
        if (out.staged === PieceBytes) Seal(out);
      }
    }
    node.usedBytes += length;
    return length;
  });

  // Room set aside in advance is what costs the copies: the output needs none, and an empty
  // file (the engine's output before its first bytes) is to become it. Only the engine sets
  // room aside, and only as a hint.
  SetStream('allocate', function (stream, offset, length) {
    if (stream.node.out || stream.node.usedBytes === 0) return;
    Plain.allocate(stream, offset, length);
  });

  SetStream('read', function (stream) {
    if (stream.node.out) Fail();
    return Plain.read.apply(this, arguments);
  });

  SetStream('mmap', function (stream) {
    if (stream.node.out) Fail();
    return Plain.mmap.apply(this, arguments);
  });

  const SetAttribute = function (node, attr) {
    const out = node.out;
    if (out && attr.size !== undefined && attr.size !== node.usedBytes) {
      if (attr.size !== 0) Fail();
      if (out.sink) out.sink.truncate(0);
      else out.pieces = [], out.staged = 0;
      node.usedBytes = 0;
    }
    const rest = Object.assign({}, attr);
    if (out) delete rest.size;
    return PlainSetAttribute(node, rest);
  };
  Nodes.forEach((ops) => { ops.setattr = SetAttribute; });

  // The next output goes to Sink (an object with write(view, { at }) and truncate(size), as a
  // FileSystemSyncAccessHandle has); null for pieces again.
  Module['sendOutputTo'] = function (sink) { NextSink = sink; };

  // The file at Path, and the file removed: the Blob of its pieces, of its bytes for a plain
  // file, or null for an output sent to a sink (whose owner has its bytes).
  Module['takeFile'] = function (path, type) {
    const node = FS.lookupPath(path).node;
    let blob = null;
    if (node.out && node.out.sink) {
      node.out.sink = null;
    } else if (node.out) {
      Seal(node.out);
      node.out.stage = null;
      blob = new Blob(node.out.pieces, { type: type || '' });
    } else {
      blob = new Blob([FS.readFile(path)], { type: type || '' });
    }
    FS.unlink(path);
    return blob;
  };
})();
