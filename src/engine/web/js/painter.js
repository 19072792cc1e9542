// The browser's side of the web painter: the draw list arrives as calls from
// WebPainter.cpp and lands on one <canvas> through Canvas 2D. Texts and emoji are
// drawn once into offscreen canvases and copied from there every frame, as the
// desktop keeps a texture per text and per emoji: fillText of a colour emoji is
// ten times slower than copying its picture.
Module.msPainter = (function () {
  const TextFonts = '"DejaVu Sans", Verdana, "Noto Sans", sans-serif';
  const EmojiFonts = '"Noto Color Emoji", "Apple Color Emoji", "Segoe UI Emoji", sans-serif';
  // Emoji pictures come in a few sizes; each draw scales the nearest larger one.
  const EmojiSizes = [16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512];

  let canvas = null;
  let ctx = null;
  let clipped = false;
  const blocks = [];        // text blocks by id: offscreen canvases
  const freeBlocks = [];
  const emoji = [];         // by id: { text, pictures: Map(size|tint -> canvas) }
  const measurer = new OffscreenCanvas(1, 1).getContext('2d');

  function cssColor(rgb, alpha) {
    return 'rgba(' + ((rgb >>> 16) & 255) + ',' + ((rgb >>> 8) & 255) + ',' + (rgb & 255) + ',' + alpha + ')';
  }
  function font(px, bold) {
    return (bold ? 'bold ' : '') + px + 'px ' + TextFonts;
  }

  // Rotation (clockwise degrees) and mirroring about a pivot, in output pixels.
  function transform(px, py, rotation, flipX, flipY) {
    if (rotation === 0 && !flipX && !flipY) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      return;
    }
    ctx.setTransform(1, 0, 0, 1, px, py);
    if (rotation !== 0) ctx.rotate(rotation * Math.PI / 180);
    if (flipX || flipY) ctx.scale(flipX ? -1 : 1, flipY ? -1 : 1);
    ctx.translate(-px, -py);
  }

  function emojiPicture(entry, size, tint) {
    const key = size * 16777216 + tint;
    let picture = entry.pictures.get(key);
    if (picture) return picture;
    picture = new OffscreenCanvas(size, size);
    const g = picture.getContext('2d');
    g.font = Math.floor(size * 0.86) + 'px ' + EmojiFonts;
    g.textAlign = 'center';
    g.textBaseline = 'middle';
    g.fillText(entry.text, size / 2, size * 0.54);
    if (tint !== 0xffffff) {
      // A tint multiplies the picture's colours, keeping its shape.
      g.globalCompositeOperation = 'multiply';
      g.fillStyle = cssColor(tint, 1);
      g.fillRect(0, 0, size, size);
      g.globalCompositeOperation = 'destination-in';
      g.fillText(entry.text, size / 2, size * 0.54);
    }
    entry.pictures.set(key, picture);
    return picture;
  }

  return {
    attach(element) {
      canvas = element;
      ctx = canvas.getContext('2d', { alpha: false });
    },
    // The canvas in device pixels, following its place on the page.
    follow() {
      const ratio = window.devicePixelRatio || 1;
      const w = Math.max(1, Math.round(canvas.clientWidth * ratio));
      const h = Math.max(1, Math.round(canvas.clientHeight * ratio));
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
      }
      return [w, h];
    },
    width() { return canvas.width; },
    height() { return canvas.height; },
    begin() {
      if (clipped) ctx.restore();
      clipped = false;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, canvas.width, canvas.height);
    },
    end() {
      if (clipped) ctx.restore();
      clipped = false;
      if (Module.onFirstFrame) {
        const first = Module.onFirstFrame;
        Module.onFirstFrame = null;
        first();
      }
    },
    clip(on, x, y, w, h) {
      if (clipped) ctx.restore();
      clipped = on;
      if (!on) return;
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.beginPath();
      ctx.rect(x, y, w, h);
      ctx.clip();
    },
    rect(x, y, w, h, rgb, alpha, radius, rotation, flipX, flipY) {
      transform(x + w / 2, y + h / 2, rotation, flipX, flipY);
      ctx.globalAlpha = 1;
      ctx.fillStyle = cssColor(rgb, alpha);
      if (radius >= 0.5) {
        ctx.beginPath();
        ctx.roundRect(x, y, w, h, radius);
        ctx.fill();
      } else {
        ctx.fillRect(x, y, w, h);
      }
    },
    // Deepest along one side (0 left, 1 top, 2 right, 3 bottom), nothing at the opposite one.
    gradient(x, y, w, h, rgb, alpha, edge, rotation, flipX, flipY) {
      transform(x + w / 2, y + h / 2, rotation, flipX, flipY);
      ctx.globalAlpha = 1;
      const from = [[x, y + h / 2], [x + w / 2, y], [x + w, y + h / 2], [x + w / 2, y + h]][edge] || [x, y + h / 2];
      const to = [2 * (x + w / 2) - from[0], 2 * (y + h / 2) - from[1]];
      const fill = ctx.createLinearGradient(from[0], from[1], to[0], to[1]);
      fill.addColorStop(0, cssColor(rgb, alpha));
      fill.addColorStop(1, cssColor(rgb, 0));
      ctx.fillStyle = fill;
      ctx.fillRect(x, y, w, h);
    },
    addEmoji(text) {
      emoji.push({ text, pictures: new Map() });
      return emoji.length - 1;
    },
    emoji(id, x, y, w, h, px, py, rotation, alpha, tint, flipX, flipY) {
      const entry = emoji[id];
      if (!entry) return;
      const wanted = Math.max(w, h);
      let size = EmojiSizes[EmojiSizes.length - 1];
      for (const s of EmojiSizes) if (s >= wanted) { size = s; break; }
      transform(px, py, rotation, flipX, flipY);
      ctx.globalAlpha = alpha;
      ctx.drawImage(emojiPicture(entry, size, tint), x, y, w, h);
    },
    measure(text, px, bold) {
      measurer.font = font(px, bold);
      return measurer.measureText(text).width;
    },
    // A block of laid-out lines in one offscreen canvas; its pieces follow.
    beginBlock(w, h) {
      const block = new OffscreenCanvas(Math.max(1, w), Math.max(1, h));
      const id = freeBlocks.length ? freeBlocks.pop() : blocks.length;
      blocks[id] = block;
      return id;
    },
    piece(id, text, x, baseline, px, bold, rgb) {
      const g = blocks[id].getContext('2d');
      g.font = font(px, bold);
      g.fillStyle = cssColor(rgb, 1);
      g.textBaseline = 'alphabetic';
      g.fillText(text, x, baseline);
    },
    drawBlock(id, x, y, px, py, rotation, alpha, flipX, flipY) {
      const block = blocks[id];
      if (!block) return;
      transform(px, py, rotation, flipX, flipY);
      ctx.globalAlpha = alpha;
      ctx.drawImage(block, x, y);
    },
    dropBlocks() {
      blocks.length = 0;
      freeBlocks.length = 0;
    },
  };
})();
